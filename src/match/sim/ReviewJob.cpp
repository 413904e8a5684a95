/*
 * Runs a match review in the background or in small steps, and lets its results be read while it
 * is under way. Start hands positions to threads, while Slice works through them in order on the
 * calling thread; a job uses one way or the other. Both pass their wins to Finish, which stores
 * the point and marks it ready, and the readers look only at marked points. Both use MatchReview's
 * seeds, so they reach the same figures.
 */
#include "match/sim/ReviewJob.hpp"

#include <algorithm>
#include <chrono>

namespace match::sim {

// points_ and done_ take their size from positions_, so positions_ has to stay declared before
// them. At least one rollout is forced, so Shares has a divisor above zero.
ReviewJob::ReviewJob(std::vector<MatchReview::Position> positions, const model::RuleSet& rules, int32_t rollouts)
    : positions_(std::move(positions)),
      rules_(rules),
      rollouts_(std::max(1, rollouts)),
      points_(positions_.size()),
      done_(std::make_unique<std::atomic<uint8_t>[]>(positions_.size())) {
    for (size_t i = 0; i < positions_.size(); ++i) done_[i].store(0);
}

// The threads use this object, so they must end before its members go. PlayOut does not look at
// stop_, so the wait can last as long as the rollouts of the positions in hand.
ReviewJob::~ReviewJob() {
    stop_.store(true);
    for (std::thread& t : threads_) t.join();
}

void ReviewJob::Finish(size_t i, const std::array<uint32_t, model::Seats::Max>& wins) {
    points_[i].seat = positions_[i].seat;
    points_[i].chance = MatchReview::Shares(positions_[i].state, wins, rollouts_);
    // The point is written before it is marked, so a reader that sees the mark sees the point.
    done_[i].store(1, std::memory_order_release);
    ready_.fetch_add(1, std::memory_order_acq_rel);
}

void ReviewJob::Start(unsigned threads) {
    // A second Start, or one after Slice has begun, does nothing; otherwise positions could be
    // worked on and finished twice.
    if (!threads_.empty() || slicePosition_ > 0 || sliceRollout_ > 0) return;
    auto work = [this] {
        for (size_t i; !stop_.load() && (i = next_.fetch_add(1)) < positions_.size();) {
            std::array<uint32_t, model::Seats::Max> wins{};
            MatchReview::PlayOut(positions_[i].state, rules_, 0, rollouts_, MatchReview::PositionSeed(i), wins);
            if (!stop_.load()) Finish(i, wins);
        }
    };
    for (unsigned t = 0; t < std::max(1u, threads); ++t) threads_.emplace_back(work);
}

bool ReviewJob::Slice(int32_t rollouts, double maxMs) {
    if (!threads_.empty()) return Finished();
    constexpr int32_t ClockEvery = 4;  // rollouts between two looks at the clock
    const auto began = std::chrono::steady_clock::now();
    int32_t left = std::max(1, rollouts);
    while (left > 0 && slicePosition_ < positions_.size()) {
        if (maxMs > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() > maxMs)
            break;
        // With a time limit the work is cut into pieces of at most four rollouts, so that the
        // clock is read between them.
        const MatchReview::Position& p = positions_[slicePosition_];
        // A finished match needs no rollouts; the others take theirs in pieces.
        const int32_t piece = maxMs > 0 ? std::min(left, ClockEvery) : left;
        // Progress is kept between calls. With 500 rollouts a position and calls of Slice(200, 0),
        // the third call plays the last 100 of position 0 and the first 100 of position 1. A
        // finished match takes all its rollouts at once and is not charged to left.
        const int32_t n = p.state.Over() ? rollouts_ - sliceRollout_ : std::min(piece, rollouts_ - sliceRollout_);
        MatchReview::PlayOut(p.state, rules_, sliceRollout_, sliceRollout_ + n,
                             MatchReview::PositionSeed(slicePosition_), sliceWins_);
        sliceRollout_ += n;
        if (!p.state.Over()) left -= n;
        if (sliceRollout_ < rollouts_) continue;
        Finish(slicePosition_, sliceWins_);
        ++slicePosition_;
        sliceRollout_ = 0;
        sliceWins_ = {};
    }
    return Finished();
}

// Threads may finish out of order: with positions 0, 1 and 3 ready this gives 2.
size_t ReviewJob::ReadyFromStart() const {
    size_t n = 0;
    while (n < Total() && IsReady(n)) ++n;
    return n;
}

std::vector<MatchReview::Point> ReviewJob::Points() const {
    std::vector<MatchReview::Point> out(Total());
    for (size_t i = 0; i < Total(); ++i)
        if (IsReady(i)) out[i] = points_[i];
    return out;
}

std::vector<MatchReview::Swing> ReviewJob::Swings(size_t count) const {
    // Points not yet ready hold zero chances and would show up as false swings, so there is no
    // answer until all are done.
    if (!Finished()) return {};
    return MatchReview::Swings(points_, count);
}

}  // namespace match::sim
