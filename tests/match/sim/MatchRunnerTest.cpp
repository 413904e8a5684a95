/*
 * Plays batches of matches between random players and checks the tally that comes out. Config
 * builds the settings, and MatchRunner::Run spreads the matches over threads and adds up one
 * Tally, which must not depend on how the work was shared out. PlayMatch plays a single numbered
 * match into a tally, so a run can be rebuilt by hand and compared. A stop flag already set, or
 * settings that Problem objects to, must leave the tally with no matches.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "match/model/RandomPolicy.hpp"
#include "match/sim/MatchRunner.hpp"

using match::sim::MatchRunner;
using match::sim::RunConfig;
using match::sim::Tally;

namespace {

// Takes the first `seats` of the four colours and names one random player for each, so both lists
// agree in length. `seats` must not exceed 4, the size of the colour array.
RunConfig Config(uint64_t matches, unsigned threads, int seats = 4) {
    RunConfig c;
    c.matches = matches;
    c.threads = threads;
    const int32_t colors[4] = {0, 1, 2, 3};
    c.seats = *match::model::Seats::Of(std::span(colors, static_cast<size_t>(seats)));
    c.players.assign(static_cast<size_t>(seats), "random");
    return c;
}

TEST(MatchRunner, TheFiguresAreTheSameForEveryThreadCountAndAddUp) {
    const std::atomic<bool> go{false};
    const Tally one = MatchRunner::Run(Config(700, 1), go);
    EXPECT_EQ(one.matches, 700u);
    for (unsigned threads : {2u, 3u, 8u}) EXPECT_EQ(MatchRunner::Run(Config(700, threads), go), one) << threads;
    // Starts from the unfinished matches, so that adding the wins of all seats must give exactly
    // the number played.
    uint64_t wins = one.unfinished, made = 0, suffered = 0;
    for (const auto& s : one.seats) {
        wins += s.wins;
        made += s.capturesMade;
        suffered += s.capturesSuffered;
        EXPECT_GT(s.moves, 0u);
        EXPECT_GT(s.sixes, 0u);
    }
    EXPECT_EQ(wins, one.matches) << "every match has one winner or is counted unfinished";
    // A capture counts once for the seat that made it and once for the seat that lost the piece,
    // so the two sums agree. The next check keeps 0 == 0 from passing.
    EXPECT_EQ(made, suffered);
    EXPECT_GT(made, 0u);
}

TEST(MatchRunner, MatchKDependsOnlyOnTheSeedAndK) {
    const RunConfig config = Config(40, 1, 3);
    match::model::RandomPolicy policy;
    match::model::Policy* const policies[3] = {&policy, &policy, &policy};
    Tally byHand;
    // The test comes before the decrement, so k runs from 39 down to 0 without the unsigned
    // counter wrapping into the body. The tally matches Run only if a match takes nothing from
    // those played before it.
    for (uint64_t k = 40; k-- > 0;) MatchRunner::PlayMatch(config, policies, k, byHand);  // in reverse order
    EXPECT_EQ(MatchRunner::Run(config, std::atomic<bool>{false}), byHand);
    RunConfig other = config;
    other.seed = 2;
    EXPECT_NE(MatchRunner::Run(other, std::atomic<bool>{false}), byHand) << "another seed, other matches";
}

TEST(MatchRunner, AStoppedRunKeepsOnlyFinishedMatches) {
    const std::atomic<bool> stop{true};
    // Starts at a value the run cannot report, so the 0 expected below proves that the callback
    // was called.
    uint64_t reported = 99;
    const Tally t = MatchRunner::Run(Config(5000, 4), stop, [&](uint64_t done) { reported = done; });
    EXPECT_EQ(t.matches, 0u);
    EXPECT_EQ(reported, 0u) << "the last progress call tells the final count";
}

TEST(MatchRunner, SettingsWithAProblemPlayNothing) {
    struct Case {
        const char* what;
        RunConfig config;
    };
    std::vector<Case> cases;
    cases.push_back({"unknown policy", Config(10, 1)});
    cases.back().config.players[2] = "nobody";
    cases.push_back({"a player missing", Config(10, 1)});
    cases.back().config.players.pop_back();
    cases.push_back({"no matches", Config(0, 1)});
    cases.push_back({"one seat", Config(10, 1)});
    cases.back().config.seats.count = 1;
    for (const auto& c : cases) {
        EXPECT_NE(MatchRunner::Problem(c.config), "") << c.what;
        EXPECT_EQ(MatchRunner::Run(c.config, std::atomic<bool>{false}).matches, 0u) << c.what;
    }
    // The unchanged settings have no problem, so what is reported above comes from the one change
    // made in each case.
    EXPECT_EQ(MatchRunner::Problem(Config(10, 1)), "");
}

}  // namespace
