/*
 * Picks the move to suggest for a waiting roll and gives one reason for it. For takes the piece
 * from an ExpertPolicy, and Why plays that piece on the model with MatchModel::Apply and reads the
 * reason from the outcome. InReach supplies the danger test, asked of the position before the move
 * and of the one after it. Nothing is kept between calls, and the match state passed in is only
 * read.
 */
#include "match/players/MoveHint.hpp"

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

namespace match::players {

using model::Board;
using model::MatchModel;
using model::MatchState;

std::string_view MoveHint::Word(HintReason reason) {
    switch (reason) {
        case HintReason::Capture:
            return "capture";
        case HintReason::LeavesYard:
            return "leaves the yard";
        case HintReason::Home:
            return "home";
        case HintReason::Escape:
            return "escape";
        case HintReason::SafeCell:
            return "safe cell";
        case HintReason::Progress:
            break;
    }
    return "progress";
}

bool MoveHint::InReach(const MatchState& s, const model::RuleSet& rules, int32_t seat, int32_t cell) {
    if (!Board::IsRing(cell) || (Board::IsSafe(cell) && !rules.Has(model::RuleOption::NoSafeCells))) return false;
    for (int32_t o = 0; o < s.SeatCount(); ++o) {
        if (o == seat) continue;
        const int32_t color = s.ColorOf(o);
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) {
            const int32_t step = s.Step(o, p);
            // From the yard a leaving roll brings a piece onto its start cell.
            if (step == 0) {
                if (cell == Board::StartCell[static_cast<size_t>(color)]) return true;
                continue;
            }
            if (step > Board::TurnStep) continue;
            // Adding RingCells before the remainder keeps the distance from going negative when
            // the opponent's cell number is higher. A result of 0 means both share the cell, which
            // no roll covers.
            const int32_t behind = (cell - Board::CellOf(color, step) + Board::RingCells) % Board::RingCells;
            if (behind >= 1 && behind <= 6 && step + behind <= Board::TurnStep) return true;
        }
    }
    return false;
}

HintReason MoveHint::Why(const MatchState& s, const model::RuleSet& rules, int32_t piece) {
    const auto applied = MatchModel::Apply(s, rules, piece);
    if (!applied) return HintReason::Progress;
    const model::Outcome& o = applied->outcome;
    // The first test that holds wins, so a piece that leaves the yard onto an opponent is reported
    // as a capture.
    if (o.captureCount > 0) return HintReason::Capture;
    if (o.fromStep == 0) return HintReason::LeavesYard;
    if (o.finished) return HintReason::Home;
    // The mover is named by s.seat, since the seat to play in the applied state may be another.
    const bool landsSafe = !Board::IsRing(o.toCell) || !InReach(applied->state, rules, s.seat, o.toCell);
    if (Board::IsRing(o.fromCell) && InReach(s, rules, s.seat, o.fromCell) && landsSafe) return HintReason::Escape;
    const bool noCaptureThere =
        !Board::IsRing(o.toCell) || (Board::IsSafe(o.toCell) && !rules.Has(model::RuleOption::NoSafeCells));
    return noCaptureThere ? HintReason::SafeCell : HintReason::Progress;
}

std::optional<MoveHint::Hint> MoveHint::For(const MatchState& s, const model::RuleSet& rules,
                                            model::RandomStream stream, ExpertPolicy::Budget budget) {
    const model::MoveList moves = MatchModel::LegalMoves(s, rules);
    if (moves.Size() < 2) return std::nullopt;
    ExpertPolicy expert(budget);
    int32_t piece = expert.Choose(s, rules, moves, stream);
    // A choice outside the legal moves gives way to the first legal one, so Target and Why get a
    // playable piece.
    if (!moves.Contains(piece)) piece = moves[0];
    return Hint{piece, MatchModel::Target(s.Step(s.seat, piece), s.pips), Why(s, rules, piece)};
}

}  // namespace match::players
