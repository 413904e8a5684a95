#pragma once

#include <functional>

namespace match {

class GameManager;
class Piece;

// The walk of a move the model has decided, on the controller's board: step by step along the outcome's
// walk, then the landing (captures sent home, the stack laid out, a finished piece on its resting spot).
// It moves nodes and tells the controller when the move is done; who moves and what happens is the model's.
class PieceWalk {
public:
    explicit PieceWalk(GameManager& manager) : m_(manager) {}

    // The first step of the decided move (the controller's move in progress) of `piece`.
    void Begin(Piece* piece) const;
    // A step has ended: the next one, or the landing and the next turn.
    void StepEnded(Piece* piece) const;
    // True when the piece's seat has now finished all four.
    bool Finish(Piece* piece) const;
    // Captures and stacking on the landing cell.
    void Land() const;

private:
    void StepOn(Piece* piece) const;
    // The completion of a step: continues the move unless the board is being torn down.
    std::function<void()> StepDone(Piece* piece) const;

    GameManager& m_;
};

}  // namespace match
