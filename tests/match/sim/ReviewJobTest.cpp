/*
 * Compares a review chart computed piece by piece with the same chart computed in one go by
 * MatchReview::Run. A ReviewJob gets positions replayed from a seeded match and is then driven in
 * one of two ways: the caller repeats Slice until it returns true, or calls Start and polls
 * Finished while threads do the work. Points and Swings are read from the job afterwards; the
 * marks stay empty until the whole chart is known. Destroying a job early must also end its
 * threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <string>
#include <thread>

#include "match/sim/MatchReview.hpp"
#include "match/sim/PlayedMatch.hpp"
#include "match/sim/ReviewJob.hpp"

using match::sim::MatchReview;
using match::sim::ReviewJob;
using namespace match::model;

namespace {

constexpr int32_t Rollouts = 24;

// Fills `rules` from the record as well as returning the positions. A replay that fails is
// reported here and gives an empty list, because a fatal assertion cannot be used in a function
// that returns a value.
std::vector<MatchReview::Position> PositionsOf(uint64_t seed, RuleSet& rules) {
    std::string error;
    auto positions = MatchReview::Positions(simtest::PlayOut(seed).record, rules, error);
    EXPECT_TRUE(positions) << error;
    return positions ? *positions : std::vector<MatchReview::Position>{};
}

// The chances are compared exactly, without a tolerance: how the work is cut must not change even
// the last bit. A difference in size leaves this helper only, not the test that called it.
void ExpectSame(const std::vector<MatchReview::Point>& a, const std::vector<MatchReview::Point>& b, const char* how) {
    ASSERT_EQ(a.size(), b.size()) << how;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].seat, b[i].seat) << how << " at " << i;
        EXPECT_EQ(a[i].chance, b[i].chance) << how << " at " << i;
    }
}

TEST(ReviewJobTest, TheFiguresAreTheSameSlicedOnThreadsOrInOneGo) {
    RuleSet rules;
    const auto positions = PositionsOf(5, rules);
    ASSERT_GT(positions.size(), 50u);
    const std::atomic<bool> go{false};
    const auto whole = MatchReview::Run(positions, rules, Rollouts, 1, go);

    // Slices that end inside a position, on a position's edge, and take several positions at once.
    for (int32_t slice : {1, 7, Rollouts, 3 * Rollouts + 5}) {
        // Against 24 rollouts a position, slices of 7 end inside one (7, 14, 21, 28), slices of 24
        // end on its edge, and slices of 77 cover three positions and 5 rollouts of a fourth.
        ReviewJob job(positions, rules, Rollouts);
        size_t lastReady = 0, slices = 0;
        while (!job.Slice(slice)) {
            ASSERT_GE(job.Ready(), lastReady) << "progress never goes back";
            ASSERT_EQ(job.Ready(), job.ReadyFromStart()) << "slices fill the chart from its start";
            lastReady = job.Ready();
            // Turns a job that makes no progress into a failure instead of an endless loop. Even
            // one rollout at a time, the limit leaves room for over 4000 positions of 24.
            ASSERT_LT(++slices, 100000u);
        }
        EXPECT_TRUE(job.Finished());
        ExpectSame(job.Points(), whole, ("slices of " + std::to_string(slice)).c_str());
        EXPECT_EQ(job.Swings().size(), 3u);
    }

    // Slices cut by time, as the page's are: wherever they end, the same figures.
    ReviewJob timed(positions, rules, Rollouts);
    // The count of 1 << 20 is far more than the match needs, which leaves the time limit to end a
    // slice. The body is empty because Slice does the work in the condition.
    for (size_t slices = 0; !timed.Slice(1 << 20, 0.05) && slices < 1000000; ++slices) {
    }
    ASSERT_TRUE(timed.Finished());
    ExpectSame(timed.Points(), whole, "slices of 0.05 ms");

    ReviewJob threaded(positions, rules, Rollouts);
    threaded.Start(3);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!threaded.Finished() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(threaded.Finished());
    ExpectSame(threaded.Points(), whole, "three threads");
}

TEST(ReviewJobTest, TheMarksAreTheTurnsThatChangedTheChancesMostOnceAllIsKnown) {
    RuleSet rules;
    const auto positions = PositionsOf(8, rules);
    ReviewJob job(positions, rules, Rollouts);
    // Enough for only three positions, so the chart is still incomplete when the marks are asked
    // for.
    job.Slice(Rollouts * 3);
    EXPECT_TRUE(job.Swings().empty()) << "no marks on a chart still filling in";
    while (!job.Slice(500)) {
    }
    const auto points = job.Points();
    const auto swings = job.Swings();
    ASSERT_EQ(swings.size(), 3u);
    // Chances lie between 0 and 1, so no change can reach 2 and the first mark always replaces it.
    float smallest = 2;
    for (size_t k = 0; k < swings.size(); ++k) {
        const auto& s = swings[k];
        if (k > 0) {
            EXPECT_LT(swings[k - 1].point, s.point) << "in turn order";
        }
        const auto seat = static_cast<size_t>(s.seat);
        // The change is signed: the chance after the turn minus the chance before it. Point 0 has
        // no turn before it, so a mark must lie at 1 or later for this index to hold.
        EXPECT_FLOAT_EQ(s.change, points[s.point].chance[seat] - points[s.point - 1].chance[seat]);
        smallest = std::min(smallest, std::fabs(s.change));
    }
    // No other turn moved any seat's chance further than the smallest mark.
    for (size_t i = 1; i < points.size(); ++i) {
        if (std::any_of(swings.begin(), swings.end(), [&](const auto& s) { return s.point == i; })) continue;
        for (size_t q = 0; q < Seats::Max; ++q)
            EXPECT_LE(std::fabs(points[i].chance[q] - points[i - 1].chance[q]), smallest + 1e-6f) << i;
    }
    // The last position is the end: its winner is certain.
    const MatchState& end = positions.back().state;
    ASSERT_TRUE(end.Over());
    EXPECT_EQ(points.back().chance[static_cast<size_t>(end.winner)], 1.0f);
}

TEST(ReviewJobTest, AJobLeftHalfwayStopsItsThreads) {
    RuleSet rules;
    const auto positions = PositionsOf(5, rules);
    {
        // Many more rollouts than the other tests use, so that the threads still have work when
        // the job goes away.
        ReviewJob job(positions, rules, 400);
        job.Start(2);
    }  // destroyed at once: the threads are stopped and joined, nothing is left running
    // Nothing is compared: getting here is the result, since a destructor that waited forever
    // would never let the test end.
    SUCCEED();
}

}  // namespace
