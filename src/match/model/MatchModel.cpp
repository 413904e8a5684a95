/*
 * Starts matches, wraps the in-place rules so that callers keep their old state, and checks
 * whether a state is consistent. Roll and Apply each work on a copy, through RollInPlace or
 * Advance, and hand back the new state with an outcome. For a move, Describe builds that outcome
 * by comparing the states before and after. Problem reads a state without changing it and returns
 * the first fault as text, with the help of PlacesProblem when the match plays on for places.
 */
#include "match/model/MatchModel.hpp"

#include <array>

#include "match/model/Board.hpp"

namespace match::model {
namespace {

using detail::NextSeat;
using detail::Pieces;
using detail::Six;

// What the move of `piece` from `before` to `s` did, for whoever draws it.
void Describe(const MatchState& before, const MatchState& s, const RuleSet& rules, int32_t piece, uint32_t captured,
              Outcome* out) {
    // Mover, colour and roll are read from `before`, since `s` already names the seat that rolls
    // next.
    const int32_t seat = before.seat;
    const int32_t color = before.ColorOf(seat);
    const int32_t pips = before.pips;
    const int32_t from = before.Step(seat, piece);
    const int32_t to = s.Step(seat, piece);
    const bool finished = to == Board::EndStep;
    const bool won = s.Over();
    const int32_t cell = Board::CellOf(color, to);
    *out = Outcome{};
    out->mover = {static_cast<uint8_t>(seat), static_cast<uint8_t>(piece)};
    out->color = static_cast<uint8_t>(color);
    out->pips = static_cast<uint8_t>(pips);
    out->fromStep = static_cast<uint8_t>(from);
    out->toStep = static_cast<uint8_t>(to);
    out->fromCell = static_cast<int8_t>(Board::CellOf(color, from));
    out->toCell = static_cast<int8_t>(cell);
    // Leaving the yard is a single step onto the start cell, whatever was rolled.
    if (from == 0) {
        out->walk[out->walkLength++] = 1;
    } else {
        // A roll past the finish walks back from it. From step 55 with 5 pips the walk is 56, 57,
        // 56, 55, 54.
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
        // The mover goes first; the rest follow by seat and piece, own and opposing ones alike.
        out->stack[out->stackSize++] = out->mover;
        for (int32_t o = 0; o < s.seats.count; ++o)
            for (int32_t p = 0; p < Pieces; ++p) {
                const int32_t os = s.Step(o, p);
                if ((o != seat || p != piece) && os != 0 && Board::CellOf(s.ColorOf(o), os) == cell)
                    out->stack[out->stackSize++] = {static_cast<uint8_t>(o), static_cast<uint8_t>(p)};
            }
    }
    // Lists who stands on the cell the mover came from, once the move is done. A piece from the
    // yard left no such cell, so the loop does not run.
    const int32_t fromCell = out->fromCell;
    for (int32_t o = 0; fromCell != Board::NoCell && o < s.seats.count; ++o)
        for (int32_t p = 0; p < Pieces; ++p) {
            const int32_t os = s.Step(o, p);
            if (os != 0 && Board::CellOf(s.ColorOf(o), os) == fromCell)
                out->left[out->leftSize++] = {static_cast<uint8_t>(o), static_cast<uint8_t>(p)};
        }
    out->finished = finished;
    // A seat that has taken its place rolls no more, whatever it rolled.
    const bool placedNow = before.PlaceOf(seat) < 0 && s.PlaceOf(seat) >= 0;
    // The first match wins: a six that also captures is reported as Six. A six needs no rule
    // option, the other two do.
    if (won || placedNow)
        out->extra = ExtraRoll::None;
    else if (pips == Six)
        out->extra = ExtraRoll::Six;
    else if (captured != 0 && rules.Has(RuleOption::CaptureRollsAgain))
        out->extra = ExtraRoll::Capture;
    else if (finished && rules.Has(RuleOption::FinishRollsAgain))
        out->extra = ExtraRoll::Finish;
    out->nextSeat = s.seat;
    out->winner = s.winner;
    // A match that keeps no places still gives its winner place 0; otherwise it is the place taken
    // by this very move, or -1.
    out->place = static_cast<int8_t>(won && s.placed == 0 ? 0 : placedNow ? s.PlaceOf(seat) : -1);
}

// What is wrong with the places of a match that plays on for them ("" when nothing): each placed seat once,
// every seat that is home among them, the match over exactly when all are placed, and the first the winner.
std::string PlacesProblem(const MatchState& s, uint32_t homeSeats) {
    const int32_t n = s.seats.count;
    // The last seat left takes the last place at once, so n - 1 places cannot stand: with four
    // seats 0, 1, 2 or 4 are fine and 3 is not.
    if (s.placed > n || s.placed == n - 1)
        return std::to_string(s.placed) + " places taken at a table of " + std::to_string(n);
    uint32_t seen = 0;
    for (int32_t i = 0; i < s.placed; ++i) {
        const int32_t seat = s.places[static_cast<size_t>(i)];
        if (seat >= n || (seen & (1u << seat))) return "place " + std::to_string(i + 1) + " has a bad seat";
        seen |= 1u << seat;
        // Just the last place may go to a seat with pieces still out, because nobody is left to
        // play against.
        if (!(homeSeats & (1u << seat)) && i != n - 1)
            return "seat " + std::to_string(seat) + " has a place but pieces left";
    }
    if (homeSeats & ~seen) return "a seat has finished but has no place";
    const bool over = s.placed == n;
    if (s.winner != (over ? s.places[0] : -1)) return "the winner is not the first place";
    if (!over && (seen & (1u << s.seat))) return "the seat to roll has already taken its place";
    return "";
}

}  // namespace

MatchState MatchModel::Start(const Seats& seats, const RuleSet& rules, uint64_t seed) {
    RandomStream die{seed, 0};
    const auto drawn = static_cast<int32_t>(die.Below(seats.count));
    MatchState s = Start(seats, rules, seed, drawn);
    // The inner Start sets the stream back to its beginning, so the advanced one is restored;
    // otherwise the first roll would reuse the number spent on the draw.
    s.die = die;
    return s;
}

MatchState MatchModel::Start(const Seats& seats, const RuleSet& rules, uint64_t seed, int32_t drawnSeat) {
    MatchState s;
    s.die = {seed, 0};
    s.seats = seats;
    const int32_t drawn = drawnSeat >= 0 && drawnSeat < seats.count ? drawnSeat : 0;
    // The draw does not name the opener: NextSeat of the drawn seat rolls first.
    s.seat = static_cast<uint8_t>(NextSeat(drawn, seats.count));
    if (rules.Has(RuleOption::QuickStart))
        for (int32_t seat = 0; seat < seats.count; ++seat) s.steps[static_cast<size_t>(seat * Pieces)] = 1;
    // Two pieces in play: the last two of each seat stand at the finish from the start.
    if (rules.Has(RuleOption::QuickMatch))
        for (int32_t seat = 0; seat < seats.count; ++seat)
            for (int32_t p = Pieces - QuickMatchFinished; p < Pieces; ++p)
                s.steps[static_cast<size_t>(seat * Pieces + p)] = Board::EndStep;
    return s;
}

MatchModel::Rolled MatchModel::Roll(const MatchState& in, const RuleSet& rules, std::optional<int32_t> forcedPips) {
    Rolled r{in, {}};
    RollInPlace(r.state, rules, r.outcome, forcedPips);
    return r;
}

std::optional<MatchModel::Applied> MatchModel::Apply(const MatchState& s, const RuleSet& rules, int32_t piece) {
    Applied a{s, {}};
    uint32_t captured = 0;
    if (!Advance(a.state, rules, piece, &captured)) return std::nullopt;
    Describe(s, a.state, rules, piece, captured, &a.outcome);
    return a;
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
    const bool playOn = rules.Has(RuleOption::PlayForPlaces);
    if (!playOn && s.placed != 0) return "places are kept only when play goes on for them";
    uint32_t homeSeats = 0;
    int32_t finishedSeats = 0;
    // Holds the seat, not the colour, that rests on each ring cell; -1 means nobody yet.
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
            // Must come before CellOf, whose table ends at step 57 for each colour.
            if (st > Board::EndStep)
                return "piece " + std::to_string(p) + " of seat " + std::to_string(i) + " is past the finish";
            all = all && st == Board::EndStep;
            const int32_t cell = Board::CellOf(s.ColorOf(i), st);
            // Colour 0 on step 9 and colour 1 on step 48 both stand on cell 9, since (14 + 48 - 1)
            // % 52 = 9. That is a safe cell, so they may share it unless NoSafeCells is set.
            if (!Board::IsRing(cell) || (Board::IsSafe(cell) && !rules.Has(RuleOption::NoSafeCells))) continue;
            if (colorOn[static_cast<size_t>(cell)] >= 0 && colorOn[static_cast<size_t>(cell)] != i)
                return "two colours rest on ordinary cell " + std::to_string(cell);
            colorOn[static_cast<size_t>(cell)] = i;
        }
        // `all` is still true for an empty seat, whose pieces are skipped above, so the seat test
        // is needed.
        if (i < n && all) {
            ++finishedSeats;
            homeSeats |= 1u << i;
            if (!playOn && s.winner != i) return "seat " + std::to_string(i) + " has finished but is not the winner";
        }
    }
    if (playOn) {
        if (std::string p = PlacesProblem(s, homeSeats); !p.empty()) return p;
    } else {
        if (finishedSeats > 1) return "more than one seat has finished";
        if (s.winner >= 0 && finishedSeats == 0) return "the winner has pieces left";
    }
    // Left to the end so that LegalMoves is asked about a state whose seats and steps have been
    // checked.
    if (s.pips != 0 && LegalMoves(s, rules).Empty()) return "the waiting roll has no move";
    return "";
}

bool MatchModel::EveryMoveAlike(const MatchState& s, const RuleSet& rules) {
    const MoveList moves = LegalMoves(s, rules);
    if (moves.Empty()) return false;
    // Pieces of one seat on the same step go the same way with the same roll, so comparing steps
    // is enough. A single move counts as alike; having no move does not.
    for (uint8_t p : moves)
        if (s.Step(s.seat, p) != s.Step(s.seat, moves[0])) return false;
    return true;
}

}  // namespace match::model
