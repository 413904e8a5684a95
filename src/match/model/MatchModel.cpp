#include "match/model/MatchModel.hpp"

#include <array>
#include <bit>
#include <cstring>

#include "match/model/Board.hpp"

namespace match::model {
namespace {

// The packed checks read a seat's four steps as one word, piece 0 in the low byte.
static_assert(std::endian::native == std::endian::little, "the packed step checks assume a little-endian machine");

constexpr int32_t Six = 6;
constexpr int32_t Pieces = MatchState::PiecesPerSeat;

// The move list of every set of movable pieces, so a list is built without a store per piece.
constexpr std::array<MoveList, 16> MoveLists = [] {
    std::array<MoveList, 16> t{};
    for (uint32_t mask = 0; mask < 16; ++mask)
        for (int32_t p = 0; p < Pieces; ++p)
            if (mask & (1u << p)) t[mask].Add(p);
    return t;
}();

// For a move of `color` ending on `to` (with safe cells, then without): the step at which each colour's piece
// stands on that cell and is captured, one byte per colour, 0xFF for none (the mover's own colour, a safe cell,
// a column, the finish). One load then serves every seat at the table.
constexpr std::array<uint32_t, 2 * Board::Colors*(Board::EndStep + 1)> CaptureTargets = [] {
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

int32_t NextSeat(int32_t seat, int32_t count) {
    return seat + 1 < count ? seat + 1 : 0;
}

// Shared by Apply and Advance; the outcome is only filled in when asked for, which keeps simulations lean.
// Branches on the dice are coin tosses for the processor, so the common path keeps few.
template <bool Record>
bool Play(MatchState& s, const RuleSet& rules, int32_t piece, Outcome* out, uint32_t* capturedOut) {
    if (s.Over() || s.pips == 0 || piece < 0 || piece >= Pieces) return false;
    const int32_t seat = s.seat;
    const int32_t color = s.ColorOf(seat);
    const int32_t pips = s.pips;
    // The seat's four steps as one word, read before the move's own byte is written: reading the word back
    // after a byte store into it would stall.
    uint32_t mine;
    std::memcpy(&mine, &s.steps[static_cast<size_t>(seat * Pieces)], sizeof mine);
    const int32_t from = s.steps[static_cast<size_t>(seat * Pieces + piece)];
    if (!MatchModel::CanMove(from, pips, rules)) return false;
    const int32_t to = MatchModel::Target(from, pips);
    s.steps[static_cast<size_t>(seat * Pieces + piece)] = static_cast<uint8_t>(to);
    const uint32_t byte = 8u * static_cast<uint32_t>(piece);
    mine = (mine & ~(0xFFu << byte)) | (static_cast<uint32_t>(to) << byte);
    const bool finished = to == Board::EndStep;

    // Each other seat's four steps at once against the one step that would put its piece on the landing cell.
    const uint32_t targets = CaptureTargets[(static_cast<size_t>(rules.Has(RuleOption::NoSafeCells)) * Board::Colors +
                                             static_cast<size_t>(color)) *
                                                (Board::EndStep + 1) +
                                            static_cast<size_t>(to)];
    uint32_t captured = 0;
    if (targets != 0xFFFFFFFFu) {
        for (int32_t o = 0; o < s.seats.count; ++o) {
            if (o == seat) continue;
            uint32_t four;
            std::memcpy(&four, &s.steps[static_cast<size_t>(o * Pieces)], sizeof four);
            const uint32_t target = (targets >> (8u * s.seats.colors[static_cast<size_t>(o)])) & 0xFFu;
            const uint32_t x = four ^ (target * 0x01010101u);
            const uint32_t equal = ~(((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x | 0x7F7F7F7Fu);  // 0x80 where equal
            if (equal == 0) continue;
            four &= ~((equal >> 7) * 0xFFu);
            std::memcpy(&s.steps[static_cast<size_t>(o * Pieces)], &four, sizeof four);
            const uint32_t bits = equal >> 7;
            captured |= ((bits | bits >> 7 | bits >> 14 | bits >> 21) & 0xFu) << (o * Pieces);
        }
    }
    const bool won = mine == static_cast<uint32_t>(Board::EndStep) * 0x01010101u;
    s.winner = won ? static_cast<int8_t>(seat) : s.winner;
    const bool again = (pips == Six) | ((captured != 0) & rules.Has(RuleOption::CaptureRollsAgain)) |
                       (finished & rules.Has(RuleOption::FinishRollsAgain)) | won;
    s.pips = 0;
    s.seat = again ? s.seat : static_cast<uint8_t>(NextSeat(seat, s.seats.count));
    s.sixes = again ? s.sixes : 0;
    if (capturedOut) *capturedOut = captured;
    if constexpr (Record) {
        const int32_t cell = Board::CellOf(color, to);
        *out = Outcome{};
        out->mover = {static_cast<uint8_t>(seat), static_cast<uint8_t>(piece)};
        out->color = static_cast<uint8_t>(color);
        out->pips = static_cast<uint8_t>(pips);
        out->fromStep = static_cast<uint8_t>(from);
        out->toStep = static_cast<uint8_t>(to);
        out->fromCell = static_cast<int8_t>(Board::CellOf(color, from));
        out->toCell = static_cast<int8_t>(cell);
        if (from == 0) {
            out->walk[out->walkLength++] = 1;
        } else {
            int32_t at = from, dir = 1;
            for (int32_t i = 0; i < pips; ++i) {
                if (at == Board::EndStep) dir = -1;
                at += dir;
                out->walk[out->walkLength++] = static_cast<uint8_t>(at);
            }
        }
        for (int32_t i = 0; i < Seats::Max * Pieces; ++i)
            if (captured & (1u << i))
                out->captured[out->captureCount++] = {static_cast<uint8_t>(i / Pieces),
                                                      static_cast<uint8_t>(i % Pieces)};
        if (!finished) {
            out->stackOnSafeCell = Board::IsSafe(cell) && !rules.Has(RuleOption::NoSafeCells);
            out->stack[out->stackSize++] = out->mover;
            for (int32_t o = 0; o < s.seats.count; ++o)
                for (int32_t p = 0; p < Pieces; ++p) {
                    const int32_t os = s.Step(o, p);
                    if ((o != seat || p != piece) && os != 0 && Board::CellOf(s.ColorOf(o), os) == cell)
                        out->stack[out->stackSize++] = {static_cast<uint8_t>(o), static_cast<uint8_t>(p)};
                }
        }
        const int32_t fromCell = out->fromCell;
        for (int32_t o = 0; fromCell != Board::NoCell && o < s.seats.count; ++o)
            for (int32_t p = 0; p < Pieces; ++p) {
                const int32_t os = s.Step(o, p);
                if (os != 0 && Board::CellOf(s.ColorOf(o), os) == fromCell)
                    out->left[out->leftSize++] = {static_cast<uint8_t>(o), static_cast<uint8_t>(p)};
            }
        out->finished = finished;
        if (!won && pips == Six)
            out->extra = ExtraRoll::Six;
        else if (!won && captured != 0 && rules.Has(RuleOption::CaptureRollsAgain))
            out->extra = ExtraRoll::Capture;
        else if (!won && finished && rules.Has(RuleOption::FinishRollsAgain))
            out->extra = ExtraRoll::Finish;
        out->nextSeat = s.seat;
        out->winner = s.winner;
    }
    return true;
}

}  // namespace

MatchState MatchModel::Start(const Seats& seats, const RuleSet& rules, uint64_t seed) {
    RandomStream die{seed, 0};
    const auto drawn = static_cast<int32_t>(die.Below(seats.count));
    MatchState s = Start(seats, rules, seed, drawn);
    s.die = die;
    return s;
}

MatchState MatchModel::Start(const Seats& seats, const RuleSet& rules, uint64_t seed, int32_t drawnSeat) {
    MatchState s;
    s.die = {seed, 0};
    s.seats = seats;
    const int32_t drawn = drawnSeat >= 0 && drawnSeat < seats.count ? drawnSeat : 0;
    s.seat = static_cast<uint8_t>(NextSeat(drawn, seats.count));
    if (rules.Has(RuleOption::QuickStart))
        for (int32_t seat = 0; seat < seats.count; ++seat) s.steps[static_cast<size_t>(seat * Pieces)] = 1;
    return s;
}

int32_t MatchModel::Target(int32_t step, int32_t pips) {
    const int32_t t = step + pips;
    const int32_t walked = t > Board::EndStep ? 2 * Board::EndStep - t : t;
    return step == 0 ? 1 : walked;
}

MoveList MatchModel::LegalMoves(const MatchState& s, const RuleSet& rules) {
    return LegalMoves(s, rules, s.pips);
}

MoveList MatchModel::LegalMoves(const MatchState& s, const RuleSet& rules, int32_t pips) {
    if (s.Over() || pips < 1 || pips > Six) return {};
    // The seat's four steps at once: CanMove for each byte, without a branch.
    uint32_t four;
    std::memcpy(&four, &s.steps[static_cast<size_t>(s.seat * Pieces)], sizeof four);
    const auto zero = [](uint32_t x) { return ~(((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x | 0x7F7F7F7Fu); };  // 0x80 per 0
    const uint32_t home = zero(four);
    const uint32_t finished = zero(four ^ (static_cast<uint32_t>(Board::EndStep) * 0x01010101u));
    // Past the finish with these pips: a step above 57 - pips (steps are below 128, so no byte carries over).
    const uint32_t past = (four + static_cast<uint32_t>(127 - Board::EndStep + pips) * 0x01010101u) & 0x80808080u;
    const uint32_t blocked = rules.Has(RuleOption::ExactFinish) ? past : 0;
    const bool leaves = pips == Six || (pips == 1 && rules.Has(RuleOption::LeaveOnOne));
    const uint32_t ok = (home & (leaves ? 0x80808080u : 0)) | (~home & ~finished & ~blocked & 0x80808080u);
    const uint32_t bits = ok >> 7;
    return MoveLists[(bits | bits >> 7 | bits >> 14 | bits >> 21) & 0xFu];
}

MatchModel::Rolled MatchModel::Roll(const MatchState& in, const RuleSet& rules, std::optional<int32_t> forcedPips) {
    Rolled r{in, {}};
    RollInPlace(r.state, rules, r.outcome, forcedPips);
    return r;
}

void MatchModel::RollInPlace(MatchState& s, const RuleSet& rules, RollOutcome& o, std::optional<int32_t> forcedPips) {
    o = RollOutcome{};
    o.seat = s.seat;
    o.nextSeat = s.seat;
    if (s.Over() || s.pips != 0) return;
    const bool forced = forcedPips && *forcedPips >= 1 && *forcedPips <= Six;
    const int32_t pips = forced ? *forcedPips : static_cast<int32_t>(s.die.Below(Six)) + 1;
    o.pips = static_cast<uint8_t>(pips);
    o.forced = forced;
    s.sixes = pips == Six ? static_cast<uint8_t>(s.sixes + 1) : 0;
    if (rules.Has(RuleOption::ThirdSixLosesTurn) && s.sixes >= 3) {
        o.passed = PassReason::ThirdSix;
    } else {
        o.moves = LegalMoves(s, rules, pips);
        if (o.moves.Empty()) o.passed = PassReason::NoMove;
    }
    if (o.passed == PassReason::None) {
        s.pips = static_cast<uint8_t>(pips);
    } else if (o.passed == PassReason::ThirdSix || pips != Six) {
        s.seat = static_cast<uint8_t>(NextSeat(s.seat, s.seats.count));
        s.sixes = 0;
    }
    o.nextSeat = s.seat;
}

std::optional<MatchModel::Applied> MatchModel::Apply(const MatchState& s, const RuleSet& rules, int32_t piece) {
    Applied a{s, {}};
    if (!Play<true>(a.state, rules, piece, &a.outcome, nullptr)) return std::nullopt;
    return a;
}

bool MatchModel::Advance(MatchState& s, const RuleSet& rules, int32_t piece, uint32_t* captured) {
    return Play<false>(s, rules, piece, nullptr, captured);
}

std::string MatchModel::Problem(const MatchState& s, const RuleSet& rules) {
    const int32_t n = s.seats.count;
    if (n < 2 || n > Seats::Max) return "seat count " + std::to_string(n) + " is not 2 to 4";
    uint32_t seen = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = s.ColorOf(i);
        if (c >= Board::Colors || (seen & (1u << c))) return "seat " + std::to_string(i) + " has a bad colour";
        seen |= 1u << c;
    }
    if (s.seat >= n) return "the seat to roll, " + std::to_string(s.seat) + ", is not at the table";
    if (s.pips > Six) return "the waiting roll " + std::to_string(s.pips) + " is not a face";
    if (s.winner >= n || s.winner < -1) return "the winner " + std::to_string(s.winner) + " is not at the table";
    int32_t finishedSeats = 0;
    std::array<int32_t, Board::RingCells> colorOn;
    colorOn.fill(-1);
    for (int32_t i = 0; i < Seats::Max; ++i) {
        bool all = true;
        for (int32_t p = 0; p < Pieces; ++p) {
            const int32_t st = s.Step(i, p);
            if (i >= n) {
                if (st != 0) return "a piece of the empty seat " + std::to_string(i) + " is on the board";
                continue;
            }
            if (st > Board::EndStep)
                return "piece " + std::to_string(p) + " of seat " + std::to_string(i) + " is past the finish";
            all = all && st == Board::EndStep;
            const int32_t cell = Board::CellOf(s.ColorOf(i), st);
            if (!Board::IsRing(cell) || (Board::IsSafe(cell) && !rules.Has(RuleOption::NoSafeCells))) continue;
            if (colorOn[static_cast<size_t>(cell)] >= 0 && colorOn[static_cast<size_t>(cell)] != i)
                return "two colours rest on ordinary cell " + std::to_string(cell);
            colorOn[static_cast<size_t>(cell)] = i;
        }
        if (i < n && all) {
            ++finishedSeats;
            if (s.winner != i) return "seat " + std::to_string(i) + " has finished but is not the winner";
        }
    }
    if (finishedSeats > 1) return "more than one seat has finished";
    if (s.winner >= 0 && finishedSeats == 0) return "the winner has pieces left";
    if (s.pips != 0 && LegalMoves(s, rules).Empty()) return "the waiting roll has no move";
    return "";
}

}  // namespace match::model
