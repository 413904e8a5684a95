#include "match/players/NormalPolicy.hpp"

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

namespace match::players {
namespace {

using model::Board;
using model::MatchState;

constexpr float Capture = 10, LeaveYard = 8, Finish = 7, EnterColumn = 5, SafeCell = 4;
constexpr float Threat = -3, Escape = 3, Progress = 0.15f, WalkBack = -3;
constexpr float AnotherRoll = 5;    // what a roll more is worth, beside a capture's or a finish's own weight
constexpr float Face = 1.5f;        // a die face the seat can still play, where rolls past the finish are lost
constexpr float FinishingFace = 2;  // and a face that would finish one of its pieces there

// Opponent pieces that can reach `cell` with one roll: on the ring one to six cells behind it (and not about
// to turn into their own column first), or in their yard when `cell` is their start cell (a six brings them).
int32_t Threats(const MatchState& s, int32_t cell) {
    int32_t n = 0;
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == s.seat) continue;
        const int32_t color = s.ColorOf(o);
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            if (step == 0) {
                n += cell == Board::StartCell[static_cast<size_t>(color)] ? 1 : 0;
                continue;
            }
            if (step > Board::TurnStep) continue;
            const int32_t behind = (cell - Board::CellOf(color, step) + Board::RingCells) % Board::RingCells;
            if (behind >= 1 && behind <= 6 && step + behind <= Board::TurnStep) ++n;
        }
    }
    return n;
}

bool OpponentOn(const MatchState& s, int32_t cell) {
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == s.seat) continue;
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            if (step != 0 && Board::CellOf(s.ColorOf(o), step) == cell) return true;
        }
    }
    return false;
}

bool AloneOn(const MatchState& s, int32_t piece, int32_t step) {
    for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p)
        if (p != piece && s.Step(s.seat, p) == step) return false;
    return true;
}

// How many of the faces 1..6 would move one of the seat's pieces, with `piece` moved to `to`.
int32_t UsableFaces(const MatchState& s, const model::RuleSet& rules, int32_t piece, int32_t to) {
    int32_t faces = 0;
    for (int32_t pips = 1; pips <= 6; ++pips)
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = p == piece ? to : s.Step(s.seat, p);
            if (model::MatchModel::CanMove(step, pips, rules)) {
                ++faces;
                break;
            }
        }
    return faces;
}

// The faces that would finish one of the seat's pieces, with `piece` moved to `to`: pieces at different
// distances from the finish make more rolls count.
int32_t FinishingFaces(const MatchState& s, int32_t piece, int32_t to) {
    uint32_t faces = 0;
    for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
        const int32_t step = p == piece ? to : s.Step(s.seat, p);
        if (step != 0 && step < Board::EndStep && Board::EndStep - step <= 6) faces |= 1u << (Board::EndStep - step);
    }
    return __builtin_popcount(faces);
}

}  // namespace

float NormalPolicy::Score(const MatchState& s, const model::RuleSet& rules, int32_t piece) {
    const int32_t color = s.ColorOf(s.seat);
    const int32_t from = s.Step(s.seat, piece);
    const int32_t to = model::MatchModel::Target(from, s.pips);
    const bool noSafe = rules.Has(model::RuleOption::NoSafeCells);
    float score = Progress * static_cast<float>(to - from);
    if (from == 0) score += LeaveYard;
    if (to == Board::EndStep) score += Finish + (rules.Has(model::RuleOption::FinishRollsAgain) ? AnotherRoll : 0);
    if (rules.Has(model::RuleOption::ExactFinish)) {
        score += FinishingFace * static_cast<float>(FinishingFaces(s, piece, to) - FinishingFaces(s, piece, from));
        score += Face * static_cast<float>(UsableFaces(s, rules, piece, to) - UsableFaces(s, rules, piece, from));
    }
    if (from <= Board::TurnStep && to > Board::TurnStep && to != Board::EndStep) score += EnterColumn;
    if (from != 0 && from + s.pips > Board::EndStep) score += WalkBack;
    if (to <= Board::TurnStep) {
        const int32_t cell = Board::CellOf(color, to);
        const bool safe = Board::IsSafe(cell) && !noSafe;
        if (safe)
            score += SafeCell;
        else {
            if (OpponentOn(s, cell))
                score += Capture + (rules.Has(model::RuleOption::CaptureRollsAgain) ? AnotherRoll : 0);
            score += Threat * static_cast<float>(Threats(s, cell));
        }
    }
    if (from >= 1 && from <= Board::TurnStep) {
        const int32_t cell = Board::CellOf(color, from);
        if ((!Board::IsSafe(cell) || noSafe) && AloneOn(s, piece, from))
            score += Escape * static_cast<float>(Threats(s, cell));
    }
    return score;
}

int32_t NormalPolicy::Best(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                           model::RandomStream& random) {
    if (moves.Size() == 1) return moves[0];
    model::MoveList best;
    float top = -1e9f;
    for (uint8_t p : moves) {
        const float v = Score(s, rules, p);
        if (v > top + 1e-4f) {
            top = v;
            best = {};
            best.Add(p);
        } else if (v > top - 1e-4f) {
            best.Add(p);
        }
    }
    return best.Size() == 1 ? best[0] : best[random.Below(best.count)];
}

int32_t NormalPolicy::Choose(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                             model::RandomStream& random) {
    if (slip_ > 0 && moves.Size() > 1 && static_cast<float>(random.Below(1u << 16)) < slip_ * 65536.0f)
        return moves[random.Below(moves.count)];
    return Best(s, rules, moves, random);
}

}  // namespace match::players
