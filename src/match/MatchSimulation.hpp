#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "match/Rules.hpp"
#include "match/model/MatchModel.hpp"

namespace match {

// A whole match on the rules alone, without nodes, tweens or clocks, driven by the caller's faces and
// choices and keeping a log of the moves: the match model seen through piece records. The controller on
// the board must make exactly the same moves for the same faces and choices.
class MatchSimulation {
public:
    struct Piece {
        int32_t color = 0;
        int32_t index = 0;  // within its colour
        Rules::Progress progress;
    };
    struct Move {
        int32_t color = 0;
        int32_t face = 0;
        int32_t piece = -1;  // index within the colour; -1: the turn passed
        int32_t fromStep = 0, toStep = 0;
        std::vector<int32_t> captured;  // board positions of the captured pieces
        bool operator==(const Move&) const = default;
    };

    // `seatColors` in turn order; `chosenSeat` is the seat drawn at setup (the first to roll is the next one).
    MatchSimulation(std::vector<int32_t> seatColors, int32_t chosenSeat);

    // Begins the next turn (the same seat after a six) and returns the seat to roll.
    int32_t BeginTurn();
    // Rolls for the seat to play; returns the indexes within the seat of the pieces that may move.
    // An empty result means the turn passed and was logged.
    std::vector<size_t> Roll(int32_t face);
    // Moves one of the pieces that Roll allowed; returns false (and changes nothing) for any other.
    bool Choose(size_t pieceInSeat);

    bool Over() const { return winner_.has_value(); }
    std::optional<int32_t> Winner() const { return winner_; }
    int32_t Seat() const { return state_.seat; }
    int32_t SeatColor() const { return state_.ColorOf(state_.seat); }
    int32_t LastFace() const { return face_; }
    const model::MatchState& State() const { return state_; }
    const std::vector<Piece>& Pieces() const { return pieces_; }  // board order: seat by seat
    const std::vector<Move>& Log() const { return log_; }
    std::vector<int32_t> SeatSteps(int32_t seat) const;

private:
    void SyncPieces();

    model::MatchState state_;
    std::vector<Piece> pieces_;
    std::vector<Move> log_;
    int32_t face_ = 0;
    std::optional<int32_t> winner_;
};

}  // namespace match
