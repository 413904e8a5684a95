#pragma once

namespace match {

class GameManager;
class Piece;

// A computer seat's turn on the controller's board, at a pace a person can follow: a pause, the die's own
// roll, a pause with the chosen piece marked, then the move. The choice is the seat's policy's.
class ComputerPlay {
public:
    explicit ComputerPlay(GameManager& manager) : m_(manager) {}

    // The pause, then the roll.
    void Roll() const;
    // The choice for the roll waiting, marked, then played after the pause.
    void Play() const;
    // A random piece of the seat to play that the last roll lets move, or null.
    Piece* RandomPiece() const;

private:
    GameManager& m_;
};

}  // namespace match
