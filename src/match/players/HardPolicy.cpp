#include "match/players/HardPolicy.hpp"

#include <algorithm>
#include <array>

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"
#include "match/players/NormalPolicy.hpp"

namespace match::players {
namespace {

using model::Board;
using model::MatchModel;
using model::MatchState;
using model::RandomStream;

constexpr float Won = 1000;
constexpr float OutOfYard = 12;  // a piece on the board is worth that many steps more than one in the yard
constexpr float Home = 6;        // and a finished one that much more again

// Without safe cells a piece far along is the one at stake, and its steps count more: a step by the finish is
// worth twice one by the start.
constexpr float FarAlong = 0.5f / Board::EndStep;

float Worth(int32_t step, bool noSafe) {
    if (step == 0) return 0;
    const auto st = static_cast<float>(step);
    return OutOfYard + st + (noSafe ? FarAlong * st * st : 0) + (step == Board::EndStep ? Home : 0);
}

// The chance that a piece of `seat` on ring cell `cell` is still there when `seat` plays again: each other seat
// hits it with the share of rolls that reach it (1 to 6 cells behind, or a six from its yard onto its start cell).
// A sharp count adds the hits after a six: a second roll from 7 to 12 cells behind, or from the start cell.
float Survives(const MatchState& s, int32_t seat, int32_t cell, bool sharp) {
    float survive = 1;
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == seat) continue;
        const int32_t color = s.ColorOf(o);
        const int32_t start = Board::StartCell[static_cast<size_t>(color)];
        uint32_t reach = 0;  // bit d: a roll of d hits; bit 6 + d: a six and then d
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            if (step == 0) {
                if (cell == start) reach |= 1u << 6;
                const int32_t ahead = (cell - start + Board::RingCells) % Board::RingCells;
                if (sharp && ahead >= 1 && ahead <= 6) reach |= 1u << (6 + ahead);
                continue;
            }
            if (step > Board::TurnStep) continue;
            const int32_t behind = (cell - Board::CellOf(color, step) + Board::RingCells) % Board::RingCells;
            const int32_t most = sharp ? 12 : 6;
            if (behind >= 1 && behind <= most && step + behind <= Board::TurnStep) reach |= 1u << behind;
        }
        float hit = static_cast<float>(__builtin_popcount(reach & 0x7Eu)) / 6.0f;
        if (!(reach & (1u << 6))) hit += static_cast<float>(__builtin_popcount(reach & 0x1F80u)) / 36.0f;
        survive *= 1.0f - hit;
    }
    return survive;
}

}  // namespace

float HardPolicy::Evaluate(const MatchState& s, const model::RuleSet& rules, int32_t seat, bool sharp) {
    if (s.Over()) return s.winner == seat ? Won : -Won;
    const bool noSafe = rules.Has(model::RuleOption::NoSafeCells);
    std::array<float, model::Seats::Max> worth{};
    for (int32_t q = 0; q < s.SeatCount(); ++q)
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(q, p);
            float w = Worth(step, noSafe);
            if (step >= 1 && step <= Board::TurnStep) {
                const int32_t cell = Board::CellOf(s.ColorOf(q), step);
                if (!Board::IsSafe(cell) || noSafe) w *= Survives(s, q, cell, sharp);
            }
            worth[static_cast<size_t>(q)] += w;
        }
    float others = 0, best = 0;
    for (int32_t q = 0; q < s.SeatCount(); ++q)
        if (q != seat) {
            others += worth[static_cast<size_t>(q)];
            best = std::max(best, worth[static_cast<size_t>(q)]);
        }
    const float mean = others / static_cast<float>(s.SeatCount() - 1);
    // The leader among the opponents is the one to beat.
    return worth[static_cast<size_t>(seat)] - 0.5f * mean - 0.5f * best;
}

float HardPolicy::Value(const MatchState& s, const model::RuleSet& rules, int32_t seat, int32_t depth) const {
    if (deadline_ && (late_ || (++nodes_ % 512 == 0 && std::chrono::steady_clock::now() > *deadline_))) {
        late_ = true;
        return 0;
    }
    if (s.Over() || depth == 0) return Evaluate(s, rules, seat, sharp_);
    if (s.pips == 0) {
        float sum = 0;
        for (int32_t pips = 1; pips <= 6; ++pips) {
            const MatchState rolled = MatchModel::Roll(s, rules, pips).state;
            // A roll that passes is a turn of its own.
            sum += Value(rolled, rules, seat, rolled.pips == 0 ? depth - 1 : depth);
        }
        return sum / 6.0f;
    }
    const model::MoveList moves = MatchModel::LegalMoves(s, rules);
    if (moves.Empty()) return Evaluate(s, rules, seat, sharp_);
    if (s.seat != seat) {
        // Opponents are expected to play as the normal computer; a fixed stream keeps the search deterministic.
        RandomStream ties{s.seat, 0};
        MatchState next = s;
        if (!MatchModel::Advance(next, rules, NormalPolicy::Best(s, rules, moves, ties)))
            return Evaluate(s, rules, seat, sharp_);
        return Value(next, rules, seat, depth - 1);
    }
    float best = -2 * Won;
    for (uint8_t p : moves) {
        MatchState next = s;
        if (MatchModel::Advance(next, rules, p)) best = std::max(best, Value(next, rules, seat, depth - 1));
    }
    return best;
}

std::optional<float> HardPolicy::SearchUntil(const MatchState& after, const model::RuleSet& rules, int32_t seat,
                                             std::chrono::steady_clock::time_point deadline) const {
    deadline_ = &deadline;
    nodes_ = 0;
    late_ = false;
    const float v = Value(after, rules, seat, depth_);
    deadline_ = nullptr;
    return late_ ? std::nullopt : std::optional<float>(v);
}

int32_t HardPolicy::Choose(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                           RandomStream& random) {
    if (moves.Size() == 1) return moves[0];
    int32_t choice = moves[0];
    float best = -3 * Won;
    model::MoveList equal;
    for (uint8_t p : moves) {
        MatchState next = s;
        if (!MatchModel::Advance(next, rules, p)) continue;
        // A tiny nudge towards the normal computer's taste separates moves the search finds equal.
        const float v = Value(next, rules, s.seat, depth_) + 1e-3f * NormalPolicy::Score(s, rules, p);
        if (v > best + 1e-6f) {
            best = v;
            choice = p;
            equal = {};
            equal.Add(p);
        } else if (v > best - 1e-6f) {
            equal.Add(p);
        }
    }
    // Pieces standing together are the same move.
    return equal.Size() > 1 ? equal[random.Below(equal.count)] : choice;
}

}  // namespace match::players
