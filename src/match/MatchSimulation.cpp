#include "match/MatchSimulation.hpp"

#include <algorithm>

namespace match {

MatchSimulation::MatchSimulation(std::vector<int32_t> seatColors, int32_t chosenSeat)
    : seats_(std::move(seatColors)), seat_(Rules::ClampSeat(chosenSeat, static_cast<int32_t>(seats_.size()))) {
    for (int32_t color : seats_)
        for (int32_t i = 0; i < Rules::PiecesPerSeat; ++i) pieces_.push_back({color, i, {}});
}

int32_t MatchSimulation::BeginTurn() {
    seat_ = Rules::NextSeat(seat_, face_, static_cast<int32_t>(seats_.size()));
    movable_.clear();
    return seat_;
}

std::vector<int32_t> MatchSimulation::SeatSteps(int32_t seat) const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < Rules::PiecesPerSeat; ++i)
        out.push_back(pieces_[static_cast<size_t>(seat * Rules::PiecesPerSeat + i)].progress.step);
    return out;
}

std::vector<size_t> MatchSimulation::Roll(int32_t face) {
    face_ = face;
    movable_ = Rules::Movable(SeatSteps(seat_), face);
    if (movable_.empty()) log_.push_back({SeatColor(), face, -1, 0, 0, {}});
    return movable_;
}

bool MatchSimulation::Choose(size_t pieceInSeat) {
    if (Over() || std::find(movable_.begin(), movable_.end(), pieceInSeat) == movable_.end()) return false;
    movable_.clear();
    const size_t at = static_cast<size_t>(seat_ * Rules::PiecesPerSeat) + pieceInSeat;
    Piece& p = pieces_[at];
    Move move{p.color, face_, p.index, p.progress.step, 0, {}};
    Rules::Progress progress = p.progress;
    progress.baseNum = 1;  // every turn starts forward
    const auto walk = Rules::Walk(progress, p.color, face_);
    p.progress = walk.back();
    move.toStep = p.progress.step;
    if (!Rules::IsFinished(p.progress.step)) {
        std::vector<Rules::PieceRecord> others;
        std::vector<size_t> where;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (i == at) continue;
            others.push_back({pieces_[i].color, pieces_[i].progress.step, pieces_[i].progress.pathIndex});
            where.push_back(i);
        }
        const auto landing = Rules::ResolveLanding({p.color, p.progress.step, p.progress.pathIndex}, others);
        for (size_t k : landing.captured) {
            pieces_[where[k]].progress = {};
            move.captured.push_back(static_cast<int32_t>(where[k]));
        }
    } else if (Rules::HasWon(SeatSteps(seat_))) {
        winner_ = p.color;
    }
    log_.push_back(std::move(move));
    return true;
}

}  // namespace match
