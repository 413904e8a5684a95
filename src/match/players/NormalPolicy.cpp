#include "match/players/NormalPolicy.hpp"

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

namespace match::players {
namespace {

using model::Board;
using model::MatchState;

// The weights of a move. The rule options that change what a move is worth have their own: where rolls past the
// finish are lost, a finish and the faces still usable count more and moving a piece that waits near the finish
// counts less; without safe cells staying put protects nothing, only an early run home does.
struct Weights {
    float capture, captureStep;  // a capture, and that much more a step the captured piece had come
    float leaveYard, finish, enterColumn, safeCell;
    float threat, threatStep;          // each opponent one roll behind the landing cell, less by that much a step
    float escape, escapeStep;          // each such threat escaped, more by that much a step
    float stepNear, stepFar;           // a step of progress from the start cell, and the extra by the finish
    float walkBack, yardThreat;        // a piece in a yard weighs that much as a threat to its start cell
    float face, finishingFace, creep;  // exact finish only
};
constexpr float AnotherRoll = 5;  // what a roll more is worth, beside a capture's or a finish's own weight
constexpr Weights Plain{2, 0.25f, 11, 1, 3, 4, -4, 0.04f, 2, 0.04f, 0.05f, 0.1f, -3, 1, 0, 0, 0};
constexpr Weights ExactFinish{2, 0.35f, 11, 4, 3, 4, -5, 0.04f, 2, 0.04f, 0.05f, 0.1f, -3, 0.7f, 1.5f, 2, -2};
constexpr Weights NoSafeCells{2, 0.25f, 11, 1, 3, 0, -4, 0.04f, 0, 0.08f, -0.05f, 0.2f, -5, 1, 0, 0, 0};

const Weights& WeightsFor(const model::RuleSet& rules) {
    if (rules.Has(model::RuleOption::ExactFinish)) return ExactFinish;
    return rules.Has(model::RuleOption::NoSafeCells) ? NoSafeCells : Plain;
}

// Opponent pieces that can reach `cell` with one roll: on the ring one to six cells behind it (and not about
// to turn into their own column first), or in their yard when `cell` is their start cell (a six brings them).
float Threats(const MatchState& s, int32_t cell, float yardThreat) {
    float n = 0;
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == s.seat) continue;
        const int32_t color = s.ColorOf(o);
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            if (step == 0) {
                n += cell == Board::StartCell[static_cast<size_t>(color)] ? yardThreat : 0;
                continue;
            }
            if (step > Board::TurnStep) continue;
            const int32_t behind = (cell - Board::CellOf(color, step) + Board::RingCells) % Board::RingCells;
            if (behind >= 1 && behind <= 6 && step + behind <= Board::TurnStep) n += 1;
        }
    }
    return n;
}

// The steps the opponent pieces on `cell` have come (0 when there are none).
int32_t VictimSteps(const MatchState& s, int32_t cell) {
    int32_t n = 0;
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == s.seat) continue;
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            if (step != 0 && step <= Board::TurnStep && Board::CellOf(s.ColorOf(o), step) == cell) n += step;
        }
    }
    return n;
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
    const Weights& w = WeightsFor(rules);
    const int32_t color = s.ColorOf(s.seat);
    const int32_t from = s.Step(s.seat, piece);
    const int32_t to = model::MatchModel::Target(from, s.pips);
    const bool noSafe = rules.Has(model::RuleOption::NoSafeCells);
    const auto far = [](int32_t step) { return static_cast<float>(step) / static_cast<float>(Board::EndStep); };
    float score = from == 0 ? w.stepNear + w.stepFar + w.leaveYard
                            : (w.stepNear + w.stepFar * far(from)) * static_cast<float>(to - from);
    if (to == Board::EndStep) score += w.finish + (rules.Has(model::RuleOption::FinishRollsAgain) ? AnotherRoll : 0);
    if (rules.Has(model::RuleOption::ExactFinish)) {
        score += w.finishingFace * static_cast<float>(FinishingFaces(s, piece, to) - FinishingFaces(s, piece, from));
        score += w.face * static_cast<float>(UsableFaces(s, rules, piece, to) - UsableFaces(s, rules, piece, from));
        if (from >= Board::EndStep - 6 && to != Board::EndStep) score += w.creep;
    }
    if (from <= Board::TurnStep && to > Board::TurnStep && to != Board::EndStep) score += w.enterColumn;
    if (from != 0 && from + s.pips > Board::EndStep) score += w.walkBack;
    if (to <= Board::TurnStep) {
        const int32_t cell = Board::CellOf(color, to);
        if (Board::IsSafe(cell) && !noSafe) {
            score += w.safeCell;
        } else {
            if (const int32_t victims = VictimSteps(s, cell); victims > 0)
                score += w.capture + w.captureStep * static_cast<float>(victims) +
                         (rules.Has(model::RuleOption::CaptureRollsAgain) ? AnotherRoll : 0);
            score += (w.threat + w.threatStep * static_cast<float>(to)) * Threats(s, cell, w.yardThreat);
        }
    }
    if (from >= 1 && from <= Board::TurnStep) {
        const int32_t cell = Board::CellOf(color, from);
        if ((!Board::IsSafe(cell) || noSafe) && AloneOn(s, piece, from))
            score += (w.escape + w.escapeStep * static_cast<float>(from)) * Threats(s, cell, w.yardThreat);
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
