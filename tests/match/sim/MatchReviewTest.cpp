/*
 * Replays recorded matches into positions, estimates each seat's chance of winning at those
 * positions, and picks the turns that moved the chances most. PlayOut plays a match through a
 * journal and keeps the state after each turn; Positions has to rebuild those states from the
 * record alone, and Run then works on what it returns. Swings is tested on points written by hand,
 * with no match behind them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numeric>

#include "match/model/MatchModel.hpp"
#include "match/players/NormalPolicy.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/sim/MatchReview.hpp"
#include "match/sim/PlayedMatch.hpp"

using match::MatchJournal;
using match::MatchRecord;
using match::sim::MatchReview;
using namespace match::model;

namespace {

using simtest::Played;
using simtest::PlayOut;

TEST(MatchReviewTest, APositionStandsAtTheStartAndAfterEveryTurnAndItsChancesAddUp) {
    const Played played = PlayOut(11, {"capture-rolls-again"});
    RuleSet rules;
    std::string error;
    const auto positions = MatchReview::Positions(played.record, rules, error);
    ASSERT_TRUE(positions) << error;
    EXPECT_EQ(rules, RuleSet{}.With(RuleOption::CaptureRollsAgain));
    ASSERT_EQ(positions->size(), played.turnEnds.size() + 1);
    EXPECT_EQ((*positions)[0].seat, -1);
    // Offset by one: positions[0] is the start, before a turn was played, so the end of turn i is
    // positions[i + 1].
    for (size_t i = 0; i < played.turnEnds.size(); ++i) EXPECT_EQ((*positions)[i + 1].state, played.turnEnds[i]) << i;

    const std::atomic<bool> go{false};
    const auto points = MatchReview::Run(*positions, rules, 60, 1, go);
    ASSERT_EQ(points.size(), positions->size());
    for (const auto& p : points) {
        const float sum = std::accumulate(p.chance.begin(), p.chance.end(), 0.0f);
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << "every rollout of three seats ends with a winner";
        EXPECT_EQ(p.chance[3], 0.0f);
    }
    // A finished match leaves nothing to roll out, so the winner's chance must be exactly 1, not
    // merely near it.
    const auto& end = points.back();
    EXPECT_EQ(end.chance[static_cast<size_t>(played.turnEnds.back().winner)], 1.0f) << "the won match is certain";
    EXPECT_EQ(MatchReview::Run(*positions, rules, 60, 3, go)[points.size() / 2].chance,
              points[points.size() / 2].chance)
        << "the figures do not depend on the thread count";
}

TEST(MatchReviewTest, ARecordThatDoesNotReplayIsRefused) {
    Played played = PlayOut(12);
    // Turns the face into another valid one (3 becomes 4, 6 becomes 1), so the record is refused
    // for not matching the seeded die and not for an impossible number.
    played.record.moves[3].face = played.record.moves[3].face % 6 + 1;
    RuleSet rules;
    std::string error;
    EXPECT_FALSE(MatchReview::Positions(played.record, rules, error));
    EXPECT_NE(error.find("die gives"), std::string::npos) << error;
}

TEST(MatchReviewTest, TheSwingsAreTheLargestChangesOfAnySeatInTurnOrder) {
    auto at = [](float a, float b) {
        MatchReview::Point p;
        p.chance = {a, b, 0, 0};
        return p;
    };
    // Changes from point to point are .05, .35, .02, .48, .02 and .22. The three largest belong to
    // points 4, 2 and 6, and they come back in turn order: 2, 4, 6.
    const std::vector<MatchReview::Point> points{at(.5f, .5f), at(.45f, .55f), at(.8f, .2f), at(.78f, .22f),
                                                 at(.3f, .7f), at(.32f, .68f), at(.1f, .9f)};
    const auto swings = MatchReview::Swings(points);
    ASSERT_EQ(swings.size(), 3u);
    EXPECT_EQ(swings[0].point, 2u);
    EXPECT_NEAR(std::fabs(swings[1].change), 0.48f, 1e-5f);
    EXPECT_EQ(swings[1].point, 4u);
    EXPECT_EQ(swings[2].point, 6u);
    EXPECT_TRUE(MatchReview::Swings({at(1, 0)}).empty()) << "a record with no turn has no swing";
}

}  // namespace
