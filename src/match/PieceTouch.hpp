#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/base/Math.hpp"

namespace match {

class Piece;

// Which piece a finger meant. Hit areas of pieces that may move overlap (a stack answers anywhere on its cell,
// and on an upright screen every piece is hit wider than its cell), and the one drawn on top is not always the
// one under the finger: of the movable pieces whose hit areas hold the touch, the one whose cell centre is
// nearest moves. Pieces stacked on one cell share its centre.
class PieceTouch {
public:
    struct Candidate {
        engine::Vec2 cellCentre;  // canvas units
        bool touched = false;     // its hit area holds the touch
    };
    // The index of the meant candidate; `hit` (the piece the pointer reached) wins a tie, and is the answer
    // when no candidate holds the touch.
    static size_t Nearest(const std::vector<Candidate>& candidates, engine::Vec2 touch, size_t hit);

    // `hit` or a movable piece beside it on the same board, for a touch at `touch` (canvas units).
    static Piece* Meant(Piece& hit, engine::Vec2 touch);
};

}  // namespace match
