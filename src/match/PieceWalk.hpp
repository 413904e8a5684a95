#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "match/BoardPlacer.hpp"
#include "match/model/Outcome.hpp"

namespace match {

class Piece;

// The walk of a decided move on a board: one animated step to each cell the outcome names, the walk back from
// the finish included. It moves the piece only; the landing (captures, the stack, the resting spot) is the
// board's, told through `walked`.
class PieceWalk {
public:
    // Walks `piece` along `move`; `walked` runs once, after the last step (never when the piece goes first).
    // A walk begun while another runs replaces it.
    void Begin(const model::Outcome& move, Piece* piece, const BoardNodes& nodes, std::function<void()> walked);
    // The step the walking piece is on its way to (counted from the moment the step begins), or nothing when
    // `ref` is not walking.
    std::optional<int32_t> Reached(model::PieceRef ref) const;

private:
    struct Run {
        model::Outcome move;
        size_t begun = 0;  // steps started
        size_t ended = 0;  // steps ended
        BoardNodes nodes;
        std::function<void()> walked;
    };
    static void StepOn(const std::shared_ptr<Run>& run, Piece* piece);
    static void StepEnded(const std::shared_ptr<Run>& run, Piece* piece);

    std::shared_ptr<Run> run_;
};

}  // namespace match
