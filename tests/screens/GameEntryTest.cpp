/*
 * Checks how the game scene opens and how its entry component keeps logic time. The timer tests
 * put a GameEntry on a node of its own, tick the engine by chosen amounts and compare logicTimer
 * with the number of "UpdateLogicTime" events heard. The scene tests preload first, then enter the
 * "Game" scene and read the nodes in the UI manager's layers, so EnterScene has to come before
 * UIManager::inst is used.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/EventCenter.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "screens/GameEntry.hpp"
#include "screens/HomeView.hpp"
#include "screens/MenuUI.hpp"
#include "ui/UIManager.hpp"

namespace {

using screens_test::ScreenTest;

// Counts "UpdateLogicTime" while it lives.
struct TickCounter {
    engine::Node owner{"counter"};
    int count = 0;
    // The handler captures this, so a counter must stay at one address while it is registered: a
    // copy would leave the events counting into the old object.
    TickCounter() {
        core::EventCenter::AddListener(
            "UpdateLogicTime", core::EventHandler::Make([this](const engine::Args&) { ++count; }, owner.Id(), this),
            &owner);
    }
};

class LogicTimerTest : public ::testing::Test {
protected:
    ScreenTest t;
    screens::GameEntry* entry = nullptr;
    // No UI manager in this scene: the entry says so on its first frame and goes on.
    void SetUp() override { entry = t.engine->CurrentScene().CreateRoot("Entry")->AddComponent<screens::GameEntry>(); }
};

TEST_F(LogicTimerTest, CountsDownAndFiresEveryFifthQuarterSecond) {
    TickCounter ticks;
    // A period is five frames, not four. Four frames of 0.25 take the timer from 1 to 0; the fifth
    // finds it at 0, adds 1 and fires, without taking off its own 0.25.
    const std::vector<float> expected = {0.75f, 0.5f, 0.25f, 0, 1, 0.75f, 0.5f, 0.25f, 0, 1};
    const std::vector<int> fired = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        t.engine->Tick(0.25f);
        EXPECT_FLOAT_EQ(entry->logicTimer, expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(ticks.count, fired[frame]) << "frame " << frame + 1;
    }
}

TEST_F(LogicTimerTest, AnOvershootCarriesIntoTheNextPeriod) {
    struct Case {
        const char* name;
        float start, dt, afterFirst, afterSecond;
        int firedAfterSecond;
    };
    // First row traced: 0.125 - 0.375 leaves -0.25, and the frame that crosses zero does not fire.
    // The next frame adds 1 to get 0.75 and fires, so the overshoot shortens the following period.
    const Case cases[] = {
        {"overshoot below zero", 0.125f, 0.375f, -0.25f, 0.75f, 1},
        {"exactly zero", 0.25f, 0.25f, 0, 1, 1},
        {"still above zero", 0.5f, 0.125f, 0.375f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        TickCounter ticks;
        // The rows share one entry, so this is its first frame in the first row alone; in later
        // rows it is a tick of no length that leaves the timer as it was.
        t.engine->Tick(0);  // the entry's first frame
        entry->logicTimer = c.start;
        t.engine->Tick(c.dt);
        EXPECT_FLOAT_EQ(entry->logicTimer, c.afterFirst) << c.name;
        t.engine->Tick(c.dt);
        EXPECT_FLOAT_EQ(entry->logicTimer, c.afterSecond) << c.name;
        EXPECT_EQ(ticks.count, c.firedAfterSecond) << c.name;
    }
}

TEST_F(LogicTimerTest, StandsStillWhileTheGameClockIsStopped) {
    TickCounter ticks;
    // Two frames bring the timer from 1 to 0.5. Three more after the stop give 0.25, 0 and then
    // the event, which shows that the 40 stopped frames took nothing off.
    t.engine.Frames(2, 0.25f);
    t.engine->SetTimeScale(0);
    t.engine.Frames(40, 0.25f);
    EXPECT_FLOAT_EQ(entry->logicTimer, 0.5f);
    EXPECT_EQ(ticks.count, 0);
    t.engine->SetTimeScale(1);
    t.engine.Frames(3, 0.25f);
    EXPECT_EQ(ticks.count, 1);
}

class GameSceneTest : public ::testing::Test {
protected:
    ScreenTest t;
    void SetUp() override { t.Preload(); }
};

TEST_F(GameSceneTest, FirstFrameOpensTheTopBarBeforeTheHomeView) {
    engine::LogCapture log;
    t.EnterScene("Game");
    ui::UIManager* ui = ui::UIManager::inst;
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(t.engine->TargetFrameRate(), 60);

    engine::Node* uiLayer = ui->UILayer.Get();
    ASSERT_EQ(uiLayer->ChildCount(), 1u);
    auto* bar = uiLayer->Child(0)->GetComponent<screens::MenuUI>();
    ASSERT_NE(bar, nullptr);
    engine::Node* viewLayer = ui->ViewLayer.Get();
    ASSERT_EQ(viewLayer->ChildCount(), 1u);
    EXPECT_EQ(viewLayer->Child(0)->Name(), "HomeView");
    ASSERT_NE(viewLayer->Child(0)->GetComponent<screens::HomeView>(), nullptr);
    // The bar heard the home view's announcement, so it was there first.
    EXPECT_TRUE(bar->settingBtn->ActiveSelf());
    EXPECT_FALSE(bar->goHomeBtn->ActiveSelf());
    EXPECT_TRUE(log.Contains("TopView: HomeView"));
}

TEST_F(GameSceneTest, StartButtonClicksAndEntersTheGameView) {
    t.EnterScene("Game");
    t.engine.Run(0.5);
    auto* audio = dynamic_cast<engine::NullAudio*>(&t.engine->Audio());
    ASSERT_NE(audio, nullptr);
    const size_t clicksBefore = audio->Count("oneshot", "Audios/click");

    engine::Node* home = ui::UIManager::inst->ViewLayer->Child(0);
    // The Ref turns false once its node is destroyed, while the raw pointer home would dangle, so
    // after the tap homeRef is the one to ask.
    engine::Ref<engine::Node> homeRef = home;
    auto* view = home->GetComponent<screens::HomeView>();
    t.Tap(view->startBtn.Get());

    EXPECT_EQ(audio->Count("oneshot", "Audios/click"), clicksBefore + 1);
    EXPECT_FALSE(homeRef);
    engine::Node* viewLayer = ui::UIManager::inst->ViewLayer.Get();
    ASSERT_EQ(viewLayer->ChildCount(), 1u);
    EXPECT_EQ(viewLayer->Child(0)->Name(), "GameView");
    auto* bar = ui::UIManager::inst->UILayer->Child(0)->GetComponent<screens::MenuUI>();
    EXPECT_FALSE(bar->settingBtn->ActiveSelf());
    EXPECT_TRUE(bar->goHomeBtn->ActiveSelf());
}

TEST_F(GameSceneTest, TheStartButtonPulsesUntilItIsPressed) {
    t.EnterScene("Game");
    auto* view = ui::UIManager::inst->ViewLayer->Child(0)->GetComponent<screens::HomeView>();
    engine::Node* body = view->startBtn->Child(0);
    // The three samples fall at 0.3, 0.9 and 1.5 seconds in total: grown, back to rest, grown
    // again.
    t.engine.Run(0.3);  // grown by a tenth
    EXPECT_NEAR(body->LocalScale().x, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(body->LocalScale().z, 1);
    t.engine.Run(0.6);  // and back
    EXPECT_NEAR(body->LocalScale().x, 1.0f, 0.01f);
    t.engine.Run(0.6);
    EXPECT_NEAR(body->LocalScale().x, 1.1f, 0.01f);
    EXPECT_TRUE(t.engine->Tweens().IsTweening(body));
}

}  // namespace
