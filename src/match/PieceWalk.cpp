#include "match/PieceWalk.hpp"

#include "match/Piece.hpp"

namespace match {

void PieceWalk::Begin(const model::Outcome& move, Piece* piece, const BoardNodes& nodes, std::function<void()> walked) {
    run_ = std::make_shared<Run>(Run{move, 0, 0, nodes, std::move(walked)});
    StepOn(run_, piece);
}

std::optional<int32_t> PieceWalk::Reached(model::PieceRef ref) const {
    if (!run_ || run_->ended >= run_->move.walkLength || !(run_->move.mover == ref)) return std::nullopt;
    return run_->begun == 0 ? run_->move.fromStep : run_->move.walk[run_->begun - 1];
}

void PieceWalk::StepOn(const std::shared_ptr<Run>& run, Piece* piece) {
    if (!piece || run->begun >= run->move.walkLength) return;
    const int32_t step = run->move.walk[run->begun++];
    const BoardPlacer placer(run->nodes);
    // The completion holds the walk weakly: a walk replaced, or gone with its board, goes no further.
    std::weak_ptr<Run> weak = run;
    engine::Ref<Piece> moving(piece);
    piece->MoveTo(placer.StepPosition(step, piece->color, piece->GetNode()->LocalPosition()), [weak, moving] {
        const auto r = weak.lock();
        Piece* p = moving.Get();
        if (r && p) StepEnded(r, p);
    });
}

void PieceWalk::StepEnded(const std::shared_ptr<Run>& run, Piece* piece) {
    piece->GetNode()->SetLocalScale({1, 1, 1});
    BoardPlacer(run->nodes).Sort();
    ++run->ended;
    if (run->ended < run->move.walkLength) {
        StepOn(run, piece);
        return;
    }
    // Moved out first: `walked` may begin the next walk, which replaces this one.
    auto walked = std::move(run->walked);
    if (walked) walked();
}

}  // namespace match
