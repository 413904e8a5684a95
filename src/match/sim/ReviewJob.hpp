#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "match/model/RuleSet.hpp"
#include "match/sim/MatchReview.hpp"

namespace match::sim {

// The review of a match worked out beside the frames: the same chances MatchReview::Run finds, position by
// position, either on threads of its own (Start) or in small slices on the caller's thread (Slice), so a
// chart can fill in while it is computed. The figures are the same however the work is cut up.
class ReviewJob {
public:
    ReviewJob(std::vector<MatchReview::Position> positions, const model::RuleSet& rules, int32_t rollouts);
    ~ReviewJob();
    ReviewJob(const ReviewJob&) = delete;
    ReviewJob& operator=(const ReviewJob&) = delete;

    // Works on `threads` threads until done or destroyed. Slice does nothing once threads run.
    void Start(unsigned threads);
    // Plays at most `rollouts` rollouts on the calling thread, and with `maxMs` above 0 stops once that much time
    // has gone (looking at the clock every few rollouts); true once every position is done.
    bool Slice(int32_t rollouts, double maxMs = 0);

    size_t Total() const { return positions_.size(); }
    // Positions whose chances are known, and how many of the first positions all are (the chart's line).
    size_t Ready() const { return ready_.load(std::memory_order_acquire); }
    size_t ReadyFromStart() const;
    bool Finished() const { return Ready() == Total(); }
    // The chances at position `i`; only once IsReady(i).
    bool IsReady(size_t i) const { return i < Total() && done_[i].load(std::memory_order_acquire) != 0; }
    const MatchReview::Point& PointAt(size_t i) const { return points_[i]; }
    // Every point (the ones not ready yet are empty) and, once finished, the turns that changed most.
    std::vector<MatchReview::Point> Points() const;
    std::vector<MatchReview::Swing> Swings(size_t count = 3) const;
    const std::vector<MatchReview::Position>& Positions() const { return positions_; }
    const model::RuleSet& Rules() const { return rules_; }

private:
    void Finish(size_t i, const std::array<uint32_t, model::Seats::Max>& wins);

    std::vector<MatchReview::Position> positions_;
    model::RuleSet rules_;
    int32_t rollouts_;
    std::vector<MatchReview::Point> points_;
    std::unique_ptr<std::atomic<uint8_t>[]> done_;
    std::atomic<size_t> ready_{0}, next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    // The slices' place: the position under way, its rollouts so far and its wins.
    size_t slicePosition_ = 0;
    int32_t sliceRollout_ = 0;
    std::array<uint32_t, model::Seats::Max> sliceWins_{};
};

}  // namespace match::sim
