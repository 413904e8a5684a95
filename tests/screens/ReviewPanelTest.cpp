/*
 * Plays a whole match between two computer players and then checks the review that its result
 * pop-up offers: the chart of chances, the marks on the biggest swings and the look back at the
 * board. SetUp fixes the seed and the review settings before the scene loads, then runs the engine
 * until the result appears. Each test opens a review and drives frames until its job is finished,
 * because the panel updates as frames pass. The settings are static, so they outlive a test and
 * have to be put back.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/utils/Random.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/MatchResult.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"
#include "screens/ReviewPanel.hpp"
#include "screens/SettlementPop.hpp"
#include "ui/UIManager.hpp"

namespace {

using screens::ReviewPanel;

// A whole match of two computers on the real game scene at once, to its result pop-up; the review in slices.
class ReviewPanelTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;

    void SetUp() override {
        // Fixed before the scene and the match exist, so that the dice follow the same sequence in
        // each test.
        core::Random::FixSeed(4);
        ReviewPanel::SetThreads(0);
        ReviewPanel::SetRollouts(12);
        t.engine->SetRenderingEnabled(false);
        // The table has to be chosen before the game view is entered, since that starts the match
        // with these seats.
        match::CurrentTable::SetForRun(*match::TableOption::Parse("yellow=normal,red=hard").table);
        t.Preload();
        t.EnterScene("Game");
        match::GameSpeed::Set(match::GameSpeed::Speed::Instant);
        ui::UIManager::inst->EnterView("GameView", {});
        // A fatal failure here skips the test body, so the tests can count on a result being
        // present. TearDown still runs.
        ASSERT_TRUE(t.RunUntil([&] { return Result() != nullptr; }, 3000, 0.05f)) << "the computers stalled";
        t.engine.Run(0.5);
    }
    // Puts the process-wide settings back for whichever test comes next. The thread count is not
    // among them; the test that raises it lowers it again itself.
    void TearDown() override {
        ReviewPanel::SetRollouts(0);
        match::GameSpeed::Set(match::GameSpeed::Speed::Normal);
        match::CurrentTable::Reset();
        core::Random::Unfix();
    }
    screens::SettlementPop* Result() {
        engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
        return layer->ChildCount() < 2 ? nullptr
                                       : layer->Child(layer->ChildCount() - 1)->GetComponent<screens::SettlementPop>();
    }
    // Gives null when there is no result or its button is missing or hidden, so callers must check
    // before using the review.
    ReviewPanel* OpenReview() {
        screens::SettlementPop* result = Result();
        if (!result || !result->reviewBtn.Get() || !result->reviewBtn->ActiveSelf()) return nullptr;
        t.Tap(result->reviewBtn.Get());
        return result->Review();
    }
};

TEST_F(ReviewPanelTest, TheChartFillsInWithItsProgressThenMarksTheTurnsThatChangedMost) {
    ReviewPanel* review = OpenReview();
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->Job(), nullptr);
    // The start counts as a position as well: a match of 60 turns has a total of 61.
    const size_t total = review->Job()->Total();
    EXPECT_GT(total, 20u) << "the start and a position after every turn of a whole match";
    t.engine.Frames(3);
    EXPECT_FALSE(review->Finished()) << "a whole match is not worked out in three frames";
    EXPECT_NE(review->ProgressLine().find("%"), std::string::npos) << review->ProgressLine();
    auto* line = review->GetNode()->FindChild("Chart")->FindChild("LineYellow")->GetComponent<engine::LineRenderer>();
    // The line holds only the points known so far, so partway through its count lies strictly
    // between 0 and the total.
    const int early = line->PositionCount();
    EXPECT_GT(early, 0);
    EXPECT_LT(static_cast<size_t>(early), total);
    ASSERT_TRUE(t.RunUntil([&] { return review->Finished(); }, 600));
    // One more frame after the job is done lets the panel draw the last points and place the
    // marks.
    t.engine.Frames(1);
    EXPECT_EQ(static_cast<size_t>(line->PositionCount()), total) << "the whole line once all is known";
    const auto swings = review->Job()->Swings();
    ASSERT_EQ(review->Marks().size(), 3u);
    ASSERT_EQ(swings.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        auto* label = review->Marks()[k]->FindChild("Label")->GetComponent<engine::Text>();
        EXPECT_NE(label->text->find("turn " + std::to_string(swings[k].point)), std::string::npos) << *label->text;
    }
}

TEST_F(ReviewPanelTest, ATapOnAMarkShowsTheBoardAtThatTurnAndBackPutsTheEndBack) {
    ReviewPanel* review = OpenReview();
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(t.RunUntil([&] { return review->Finished(); }, 600));
    t.engine.Frames(1);
    match::GameManager* board = match::GameManager::Live();
    ASSERT_NE(board, nullptr);
    // A copy, not a reference, so it keeps the final position while the live board is changed
    // below.
    const match::model::MatchState end = board->State();
    ASSERT_TRUE(end.Over());
    for (size_t k = 0; k < review->Marks().size(); ++k) {
        // Mark k belongs to swing k. Its point is a turn number and also an index into the
        // positions, because index 0 is the start: point 7 shows Positions()[7] and reads "After
        // turn 7".
        const size_t point = review->Job()->Swings()[k].point;
        t.Tap(review->Marks()[k].Get());
        EXPECT_EQ(review->ShownPoint(), point);
        EXPECT_EQ(board->State(), review->Job()->Positions()[point].state) << "mark " << k;
        EXPECT_FALSE(review->GetNode()->ActiveInHierarchy()) << "the pop-up steps aside";
        EXPECT_FALSE(ui::UIManager::inst->PopLayerMask->ActiveSelf());
        engine::Node* bar = Result()->GetNode()->FindChild("ReviewTurnBar");
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->ActiveSelf());
        EXPECT_EQ(*bar->FindChild("Label")->GetComponent<engine::Text>()->text, "After turn " + std::to_string(point));
        t.Tap(bar->FindChild("BackBtn"));
        EXPECT_FALSE(review->ShownPoint().has_value());
        // The end must be back before the next mark is tapped, so each round starts from the same
        // board.
        EXPECT_EQ(board->State(), end);
        EXPECT_TRUE(review->GetNode()->ActiveInHierarchy());
        EXPECT_TRUE(ui::UIManager::inst->PopLayerMask->ActiveSelf());
        EXPECT_FALSE(bar->ActiveSelf());
    }
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::End) << "looking back plays nothing";
}

TEST_F(ReviewPanelTest, OnThreadsOfItsOwnTheReviewFindsTheSameChances) {
    ReviewPanel::SetThreads(2);
    ReviewPanel* review = OpenReview();
    // Reset right after opening and ahead of the assertion, so a failure cannot leave threads on
    // for later tests. The open review keeps the two it was started with.
    ReviewPanel::SetThreads(0);
    ASSERT_NE(review, nullptr);
    // The threads work in real time, not engine time, so the limit is taken from the wall clock,
    // and the short sleep leaves them room to run between frames.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!review->Finished() && std::chrono::steady_clock::now() < until) {
        t.engine.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(review->Finished()) << "the review's threads never finished";
    t.engine.Frames(1);
    EXPECT_EQ(review->Marks().size(), 3u);
    // A second job over the same positions, rules and rollout count, worked off here in slices
    // until Slice reports that it is done.
    match::sim::ReviewJob sliced(review->Job()->Positions(), review->Job()->Rules(), ReviewPanel::Rollouts());
    while (!sliced.Slice(1000)) {
    }
    const auto a = sliced.Points(), b = review->Job()->Points();
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly, without a tolerance: a point's chance must not depend on how the work was
    // divided or in which order it finished.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].chance, b[i].chance) << i;
}

TEST_F(ReviewPanelTest, ARecordThatDoesNotReplayIsSaidOnThePanel) {
    match::MatchRecord broken = *match::MatchResult::Last().record;
    ASSERT_FALSE(broken.moves.empty());
    // Changing the middle move leaves a valid beginning, so the replay breaks down partway: with
    // 41 moves it is index 20.
    broken.moves[broken.moves.size() / 2].piece = 3;  // a move the dice never allowed, somewhere
    broken.moves[broken.moves.size() / 2].face = 0;
    engine::LogCapture log;
    // Opened directly, because the result's button would review the intact record.
    ReviewPanel* review = ReviewPanel::Open(Result()->Main.Get(), broken, {});
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Job(), nullptr);
    // Searching backwards from position 0 can match only at the very start, so 0 means the line
    // begins with these words.
    EXPECT_EQ(review->ProgressLine().rfind("This match cannot be reviewed", 0), 0u) << review->ProgressLine();
    // Frames must also pass without harm when there is no job to ask for progress.
    t.engine.Frames(2);
    EXPECT_TRUE(review->Marks().empty());
}

}  // namespace
