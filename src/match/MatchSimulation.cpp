/*
 * Plays a match by handing each face and choice to the match model and keeping the state that
 * comes back. A turn runs BeginTurn, Roll, and then Choose if Roll returned any moves. state_
 * decides everything; pieces_ is a copy of its steps, refreshed after each accepted choice.
 */
#include "match/MatchSimulation.hpp"

#include "match/model/Board.hpp"

namespace match {

MatchSimulation::MatchSimulation(std::vector<int32_t> seatColors, int32_t chosenSeat) {
    model::Seats seats;
    seats.count = static_cast<uint8_t>(seatColors.size());
    for (size_t i = 0; i < seatColors.size() && i < seats.colors.size(); ++i)
        seats.colors[i] = static_cast<uint8_t>(seatColors[i]);
    state_ = model::MatchModel::Start(seats, {}, 0, chosenSeat);
    // Seat by seat, so that pieces_[i] and state_.steps[i] are the same piece, as SyncPieces
    // needs.
    for (int32_t color : seatColors)
        for (int32_t i = 0; i < Rules::PiecesPerSeat; ++i) pieces_.push_back({color, i, {}});
}

// The model has already moved the turn on; this only names the seat.
int32_t MatchSimulation::BeginTurn() {
    return state_.seat;
}

std::vector<int32_t> MatchSimulation::SeatSteps(int32_t seat) const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < Rules::PiecesPerSeat; ++i) out.push_back(state_.Step(seat, i));
    return out;
}

std::vector<size_t> MatchSimulation::Roll(int32_t face) {
    face_ = face;
    // Read before state_ is replaced: when no piece can move the turn passes, and SeatColor would
    // then no longer name the seat that rolled.
    const int32_t color = SeatColor();
    const auto rolled = model::MatchModel::Roll(state_, {}, face + 1);
    state_ = rolled.state;
    std::vector<size_t> out(rolled.outcome.moves.begin(), rolled.outcome.moves.end());
    if (out.empty()) log_.push_back({color, face, -1, 0, 0, {}});
    return out;
}

bool MatchSimulation::Choose(size_t pieceInSeat) {
    if (pieceInSeat >= static_cast<size_t>(Rules::PiecesPerSeat)) return false;
    const auto applied = model::MatchModel::Apply(state_, {}, static_cast<int32_t>(pieceInSeat));
    if (!applied) return false;
    const model::Outcome& o = applied->outcome;
    Move move{o.color, face_, o.mover.piece, o.fromStep, o.toStep, {}};
    // A captured piece is logged by its index in pieces_: with four pieces a seat, piece 1 of seat
    // 2 is 2 * 4 + 1 = 9.
    for (size_t k = 0; k < o.captureCount; ++k)
        move.captured.push_back(o.captured[k].seat * Rules::PiecesPerSeat + o.captured[k].piece);
    state_ = applied->state;
    if (state_.Over()) winner_ = state_.ColorOf(state_.winner);
    log_.push_back(std::move(move));
    SyncPieces();
    return true;
}

void MatchSimulation::SyncPieces() {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const int32_t step = state_.steps[i];
        // A negative index means there is no path cell for this step, and it is kept as an empty
        // optional.
        const int32_t cell = model::Board::PathIndexOf(pieces_[i].color, step);
        pieces_[i].progress = {step, cell < 0 ? std::nullopt : std::optional<int32_t>(cell), 1};
    }
}

}  // namespace match
