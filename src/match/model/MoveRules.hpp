#pragma once

// The moves themselves, inline: the simulator and the computer's look-ahead play millions of them, and a call
// per move would cost as much as the move. Included by MatchModel.hpp; nothing else includes it.

#include <array>
#include <bit>
#include <cstring>

namespace match::model::detail {

// The packed checks read a seat's four steps as one word, piece 0 in the low byte.
static_assert(std::endian::native == std::endian::little, "the packed step checks assume a little-endian machine");

constexpr int32_t Six = 6;
constexpr int32_t Pieces = MatchState::PiecesPerSeat;

constexpr int32_t NextSeat(int32_t seat, int32_t count) {
    return seat + 1 < count ? seat + 1 : 0;
}

// `seat` or, when it has taken its place, the next seat after it still playing. Only a match played for places
// has placed seats: kept out of line, so the common moves carry none of it.
[[gnu::cold, gnu::noinline]] inline int32_t OpenFrom(const MatchState& s, int32_t seat) {
    for (int32_t tries = 0; tries < s.seats.count && s.PlaceOf(seat) >= 0; ++tries)
        seat = NextSeat(seat, s.seats.count);
    return seat;
}

// After a move while play goes on for places. A seat that has brought its last piece home (`home`) takes the next
// place, and when one seat is left that one takes the last and the match is over; the turn goes to the next seat
// still playing.
[[gnu::cold, gnu::noinline]] inline void AfterMoveForPlaces(MatchState& s, int32_t seat, bool home) {
    if (!home) {
        s.seat = static_cast<uint8_t>(OpenFrom(s, s.seat));
        return;
    }
    s.winner = -1;  // the first home is first place, not yet the end
    s.places[s.placed++ & 3u] = static_cast<uint8_t>(seat);
    if (s.placed + 1 >= s.seats.count) {
        const int32_t last = OpenFrom(s, seat);
        if (s.placed < s.seats.count) s.places[s.placed++ & 3u] = static_cast<uint8_t>(last);
        s.winner = static_cast<int8_t>(s.places[0]);
    }
    s.pips = 0;
    s.sixes = 0;
    s.seat = static_cast<uint8_t>(s.Over() ? seat : OpenFrom(s, NextSeat(seat, s.seats.count)));
}

// The move list of every set of movable pieces, so a list is built without a store per piece.
inline constexpr std::array<MoveList, 16> MoveLists = [] {
    std::array<MoveList, 16> t{};
    for (uint32_t mask = 0; mask < 16; ++mask)
        for (int32_t p = 0; p < Pieces; ++p)
            if (mask & (1u << p)) t[mask].Add(p);
    return t;
}();

// For a move of `color` ending on `to` (with safe cells, then without): the step at which each colour's piece
// stands on that cell and is captured, one byte per colour, 0xFF for none (the mover's own colour, a safe cell,
// a column, the finish). One load then serves every seat at the table.
inline constexpr std::array<uint32_t, 2 * Board::Colors*(Board::EndStep + 1)> CaptureTargets = [] {
    std::array<uint32_t, 2 * Board::Colors*(Board::EndStep + 1)> t{};
    for (int32_t noSafe = 0; noSafe < 2; ++noSafe)
        for (int32_t c = 0; c < Board::Colors; ++c)
            for (int32_t to = 0; to <= Board::EndStep; ++to) {
                const int32_t cell = Board::CellOf(c, to);
                const bool open = Board::IsRing(cell) && (noSafe || !Board::IsSafe(cell));
                uint32_t word = 0;
                for (int32_t k = 0; k < Board::Colors; ++k)
                    word |= static_cast<uint32_t>(open && k != c ? Board::RingStepOf(k, cell) : 0xFF) << (8 * k);
                t[static_cast<size_t>((noSafe * Board::Colors + c) * (Board::EndStep + 1) + to)] = word;
            }
    return t;
}();

// Where a piece on each step goes with each roll, under each setting of the two options that change moving
// (leave on one, exact finish): the target step, or NoMove. One load answers both "may it move" and "where to".
inline constexpr uint8_t NoMove = 0xFF;
constexpr uint32_t MovingShift = static_cast<uint32_t>(RuleOption::LeaveOnOne);
static_assert(static_cast<uint32_t>(RuleOption::ExactFinish) == MovingShift + 1, "the two moving options are adjacent");
constexpr size_t RollSlots = 8;  // faces 1..6, indexed by the face
constexpr size_t MoveVariantSize = (Board::EndStep + 1) * RollSlots;
inline constexpr std::array<uint8_t, 4 * MoveVariantSize> MoveTargets = [] {
    std::array<uint8_t, 4 * MoveVariantSize> t{};
    for (uint8_t& b : t) b = NoMove;
    for (uint32_t v = 0; v < 4; ++v)
        for (int32_t step = 0; step <= Board::EndStep; ++step)
            for (int32_t pips = 1; pips <= Six; ++pips)
                if (MatchModel::CanMove(step, pips, RuleSet{v << MovingShift}))
                    t[v * MoveVariantSize + static_cast<size_t>(step) * RollSlots + static_cast<size_t>(pips)] =
                        static_cast<uint8_t>(MatchModel::Target(step, pips));
    return t;
}();
constexpr const uint8_t* MovesUnder(const RuleSet& rules) {
    return &MoveTargets[((rules.bits >> MovingShift) & 3u) * MoveVariantSize];
}

// The legal moves for `pips` (1..6) of the seat to play: CanMove for its four steps at once, without a branch.
inline MoveList Movable(const MatchState& s, const RuleSet& rules, int32_t pips) {
    uint32_t four;
    std::memcpy(&four, &s.steps[static_cast<size_t>((s.seat & 3u) * Pieces)], sizeof four);  // in the array always
    const auto zero = [](uint32_t x) { return ~(((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x | 0x7F7F7F7Fu); };  // 0x80 per 0
    const uint32_t home = zero(four);
    // Finished or past the finish with these pips: a step above 56, or above 57 - pips with an exact finish.
    // The high bits are kept out of the sum so no byte carries into the next; a step of 128 or more (a damaged
    // state) is blocked by its own high bit.
    const uint32_t exact = rules.Has(RuleOption::ExactFinish);
    const uint32_t limit = 127u - (Board::EndStep - 1) + exact * static_cast<uint32_t>(pips - 1);
    const uint32_t blocked = (((four & 0x7F7F7F7Fu) + limit * 0x01010101u) | four) & 0x80808080u;
    const uint32_t leaves = (pips == Six) | ((pips == 1) & rules.Has(RuleOption::LeaveOnOne));
    const uint32_t ok = (home & (0 - leaves)) | (~home & ~blocked & 0x80808080u);
    const uint32_t bits = ok >> 7;
    return MoveLists[(bits | bits >> 7 | bits >> 14 | bits >> 21) & 0xFu];
}

// Zero bytes of a word of steps: 0x80 in each byte that is 0, nothing else (exact, no false hits).
constexpr uint64_t ZeroBytes(uint64_t x) {
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & Low7) + Low7) | x | Low7);
}
// The 0x80 marks of ZeroBytes as a bit per byte, byte 0 in bit 0.
constexpr uint32_t ByteMarks(uint64_t marks) {
    return static_cast<uint32_t>(((marks >> 7) * 0x0102040810204080ull) >> 56);
}
// By seat count: the bytes of the seats at the table, over the steps read as two words (seats 0-1, then 2-3).
struct SeatBytes {
    uint64_t low, high;
};
inline constexpr std::array<SeatBytes, 8> SeatsAtTable = [] {
    std::array<SeatBytes, 8> t{};
    for (size_t n = 0; n < t.size(); ++n) {
        t[n].low = n >= 2 ? ~0ull : n == 1 ? 0xFFFFFFFFull : 0;
        t[n].high = n >= 4 ? ~0ull : n == 3 ? 0xFFFFFFFFull : 0;
    }
    return t;
}();

// Plays the waiting roll with `piece` (MatchModel::Advance). Branches on the dice are coin tosses for the
// processor, so the common path has one, for the rare capture.
inline bool Move(MatchState& s, const RuleSet& rules, int32_t piece, uint32_t* capturedOut) {
    if (s.Over() || s.pips == 0 || s.pips > Six || piece < 0 || piece >= Pieces) return false;
    const int32_t seat = s.seat & 3;  // in the arrays whatever the state holds
    const int32_t color = s.ColorOf(seat) & 3;
    const int32_t pips = s.pips;
    const int32_t at = seat * Pieces + piece;
    const int32_t from = s.steps[static_cast<size_t>(at)];
    if (from > Board::EndStep) return false;
    const int32_t to = MovesUnder(rules)[static_cast<size_t>(from) * RollSlots + static_cast<size_t>(pips)];
    if (to == NoMove) return false;
    const bool finished = to == Board::EndStep;
    // The steps are read as words before the move's own byte is written: reading a word back after a byte
    // store into it would stall.
    uint64_t low, high;
    std::memcpy(&low, &s.steps[0], sizeof low);
    std::memcpy(&high, &s.steps[8], sizeof high);
    const uint32_t byte = 8u * static_cast<uint32_t>(at & 7);
    const uint64_t seatWords = at < 8 ? low : high;
    auto mine = static_cast<uint32_t>(seatWords >> (byte & 32u));
    mine ^= static_cast<uint32_t>(from ^ to) << (byte & 31u);

    // The step at which each colour's piece would stand on the landing cell, spread over its seat's bytes, so
    // that all sixteen steps are checked at once (the mover's own colour never matches).
    const uint32_t targets = CaptureTargets[(static_cast<size_t>(rules.Has(RuleOption::NoSafeCells)) * Board::Colors +
                                             static_cast<size_t>(color)) *
                                                (Board::EndStep + 1) +
                                            static_cast<size_t>(to)];
    const auto target = [&](size_t o) -> uint64_t { return (targets >> (8u * (s.seats.colors[o] & 3u))) & 0xFFu; };
    uint64_t lowHit = ZeroBytes(low ^ (target(0) | target(1) << 32) * 0x01010101u);
    uint64_t highHit = ZeroBytes(high ^ (target(2) | target(3) << 32) * 0x01010101u);
    uint32_t captured = 0;
    if ((lowHit | highHit) != 0) [[unlikely]] {  // one move in twenty
        const SeatBytes& table = SeatsAtTable[s.seats.count & 7u];
        lowHit &= table.low;
        highHit &= table.high;
        low &= ~((lowHit >> 7) * 0xFFu);
        high &= ~((highHit >> 7) * 0xFFu);
        std::memcpy(&s.steps[0], &low, sizeof low);
        std::memcpy(&s.steps[8], &high, sizeof high);
        captured = ByteMarks(lowHit) | ByteMarks(highHit) << 8;
    }
    s.steps[static_cast<size_t>(at)] = static_cast<uint8_t>(to);

    const bool won = finished & (mine == static_cast<uint32_t>(Board::EndStep) * 0x01010101u);
    s.winner = won ? static_cast<int8_t>(seat) : s.winner;
    const bool again = (pips == Six) | ((captured != 0) & rules.Has(RuleOption::CaptureRollsAgain)) |
                       (finished & rules.Has(RuleOption::FinishRollsAgain)) | won;
    s.pips = 0;
    s.seat = again ? s.seat : static_cast<uint8_t>(NextSeat(seat, s.seats.count));
    s.sixes = again ? s.sixes : 0;
    // Places are kept only under their rule, which stays the same for a whole match: a branch that never turns.
    if (rules.Has(RuleOption::PlayForPlaces)) [[unlikely]]
        if (won | (s.placed != 0)) AfterMoveForPlaces(s, seat, won);
    if (capturedOut) *capturedOut = captured;
    return true;
}

}  // namespace match::model::detail

namespace match::model {

inline MoveList MatchModel::LegalMoves(const MatchState& s, const RuleSet& rules, int32_t pips) {
    if (s.Over() || pips < 1 || pips > detail::Six) return {};
    return detail::Movable(s, rules, pips);
}

inline MoveList MatchModel::LegalMoves(const MatchState& s, const RuleSet& rules) {
    return LegalMoves(s, rules, s.pips);
}

inline bool MatchModel::Advance(MatchState& s, const RuleSet& rules, int32_t piece, uint32_t* captured) {
    return detail::Move(s, rules, piece, captured);
}

inline void MatchModel::RollInPlace(MatchState& s, const RuleSet& rules, RollOutcome& o,
                                    std::optional<int32_t> forcedPips) {
    using detail::Six;
    o = RollOutcome{};
    o.seat = s.seat;
    o.nextSeat = s.seat;
    if (s.Over() || s.pips != 0) return;
    const bool forced = forcedPips && *forcedPips >= 1 && *forcedPips <= Six;
    const int32_t pips = forced ? *forcedPips : static_cast<int32_t>(s.die.Below(Six)) + 1;
    o.pips = static_cast<uint8_t>(pips);
    o.forced = forced;
    // Whether the roll is played or passes is a coin toss for the processor: selected, not branched on.
    const bool six = pips == Six;
    const auto sixes = static_cast<uint8_t>(six ? s.sixes + 1 : 0);
    const bool thirdSix = rules.Has(RuleOption::ThirdSixLosesTurn) & (sixes >= 3);
    const MoveList moves = detail::Movable(s, rules, pips);
    o.moves = thirdSix ? MoveList{} : moves;
    const bool waits = !o.moves.Empty();
    o.passed = thirdSix ? PassReason::ThirdSix : waits ? PassReason::None : PassReason::NoMove;
    const bool passes = !(waits | (six & !thirdSix));
    s.pips = static_cast<uint8_t>(waits ? pips : 0);
    s.sixes = passes ? 0 : sixes;
    s.seat = static_cast<uint8_t>(passes ? detail::NextSeat(s.seat, s.seats.count) : s.seat);
    if (rules.Has(RuleOption::PlayForPlaces)) [[unlikely]]
        if (s.placed != 0) s.seat = static_cast<uint8_t>(detail::OpenFrom(s, s.seat));
    o.nextSeat = s.seat;
}

}  // namespace match::model
