/*
 * Checks the top bar: the gold counter with its floating label, the buttons that follow the top
 * view, and the coin burst. Most tests drive the bar through EventCenter, as the rest of the game
 * does, and then run the engine for measured times to catch its animations part way. Balance
 * events sent directly do not change the stored gold, so GameData and the counter can differ on
 * purpose. The ring geometry is tested apart, without a scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "screens/HomeView.hpp"
#include "screens/MenuUI.hpp"
#include "screens/TextTip.hpp"
#include "ui/UIManager.hpp"

namespace {

using engine::Vec3;
using screens::MenuUI;

// std::stoi throws if the text does not start with a number, so an empty counter fails the test
// instead of passing as 0.
int CounterValue(const MenuUI& bar) {
    return std::stoi(bar.currencyText->text);
}

class MenuUITest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;
    MenuUI* bar = nullptr;
    // As a member it is already capturing when SetUp enters the scene, so tests can also look for
    // lines written while the bar first appears.
    engine::LogCapture log;

    void SetUp() override {
        t.Preload();
        t.EnterScene("Game");
        bar = ui::UIManager::inst->UILayer->Child(0)->GetComponent<MenuUI>();
        ASSERT_NE(bar, nullptr);
    }
    // The cast is to a reference and throws std::bad_cast when the engine runs with another audio
    // back end, so no null check is needed.
    engine::NullAudio& Audio() { return dynamic_cast<engine::NullAudio&>(t.engine->Audio()); }
    engine::Node* Label() { return bar->cloneText->GetNode(); }
    float CounterY() { return bar->currencyText->GetNode()->LocalPosition().y; }
};

TEST_F(MenuUITest, AFreshDeviceStartsWithFiveThousandAndNoLabel) {
    // The default of -1 tells a balance that was really stored from a key that is missing.
    EXPECT_EQ(t.engine->GetPrefs().GetInt("GoldKey", -1), 5000);
    EXPECT_TRUE(log.Contains("缓动数字 ，diff:0,currGold:5000,targetGold:5000"));
    t.engine.Run(0.1);
    EXPECT_EQ(bar->currencyText->text, "5000");
    EXPECT_FALSE(Label()->ActiveSelf());
}

TEST_F(MenuUITest, AGainCountsUpAndFloatsAGreenLabel) {
    // Lets the count started on entering the scene run out, so that the next change begins from a
    // counter at rest.
    t.engine.Run(1.2);
    match::GameData::Instance()->ChangeGold(100, true);
    EXPECT_TRUE(log.Contains("targetY:" + std::to_string(static_cast<int>(CounterY() + 50))));
    EXPECT_TRUE(Label()->ActiveSelf());
    EXPECT_EQ(bar->cloneText->text, "100");
    EXPECT_EQ(bar->cloneText->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(Label()->LocalPosition(), bar->currencyText->GetNode()->LocalPosition());

    // Half of the 0.5 s rise: out-sine gives sin(45°) = 0.707, about 35 of the 50 units. For a
    // count of one second, out-cubic gives 1 - 0.75³ = 0.578, about 5057.
    t.engine.Run(0.25);
    const int quarter = CounterValue(*bar);
    const float risen = Label()->LocalPosition().y;
    EXPECT_GT(risen, CounterY() + 25);  // out-sine: past half way at a quarter of... half its time
    EXPECT_LT(risen, CounterY() + 50);
    t.engine.Run(0.3);  // the rise (0.5 s) is over
    EXPECT_FALSE(Label()->ActiveSelf());
    EXPECT_EQ(Label()->LocalPosition(), bar->currencyText->GetNode()->LocalPosition());
    const int half = CounterValue(*bar);
    // Out-cubic: most of the count happens early.
    EXPECT_GT(quarter, 5050);
    EXPECT_GT(half, 5080);
    EXPECT_LT(half, 5100);
    // 1.05 s after the change in total, by which time the count must show the exact target and not
    // a value rounded short of it.
    t.engine.Run(0.5);
    EXPECT_EQ(bar->currencyText->text, "5100");
    EXPECT_EQ(t.engine->GetPrefs().GetInt("GoldKey", -1), 5100);
}

TEST_F(MenuUITest, ALossShowsARedLabelWithoutSign) {
    t.engine.Run(1.2);
    match::GameData::Instance()->ChangeGold(30, false);
    // The label carries the size of the change, 30 and not -30; the colour alone tells a loss from
    // a gain.
    EXPECT_EQ(bar->cloneText->text, "30");
    EXPECT_EQ(bar->cloneText->color, (engine::Color{1, 0, 0, 1}));
    t.engine.Run(1.1);
    EXPECT_EQ(bar->currencyText->text, "4970");
}

TEST_F(MenuUITest, ANewBalanceDuringACountStartsFromItsOwnOldValue) {
    t.engine.Run(1.2);
    core::EventCenter::Dispatch("UpdateGold", {int32_t{5000}, int32_t{6000}});
    t.engine.Run(0.3);
    EXPECT_GT(CounterValue(*bar), 5500);
    // The counter stands above 5500 here. The new count must start at the event's own old value,
    // 2000, so two frames later it lies between 2000 and 2010 and does not run down from where it
    // was.
    core::EventCenter::Dispatch("UpdateGold", {int32_t{2000}, int32_t{2010}});
    t.engine.Frames(2);
    EXPECT_GE(CounterValue(*bar), 2000);
    EXPECT_LE(CounterValue(*bar), 2010);
    t.engine.Run(1.1);
    EXPECT_EQ(bar->currencyText->text, "2010");
}

TEST_F(MenuUITest, ANewBalanceDuringARiseRestartsTheLabel) {
    t.engine.Run(1.2);
    core::EventCenter::Dispatch("UpdateGold", {int32_t{5000}, int32_t{5100}});
    t.engine.Run(0.4);
    core::EventCenter::Dispatch("UpdateGold", {int32_t{5100}, int32_t{5070}});
    // Read without running a frame: the event itself must put the label back on the counter and
    // stop the first rise. If that rise went on, it would end at 0.5 s and hide the label, which
    // is still needed at 0.7 s.
    EXPECT_EQ(Label()->LocalPosition().y, CounterY());
    EXPECT_EQ(bar->cloneText->text, "30");
    EXPECT_EQ(bar->cloneText->color, (engine::Color{1, 0, 0, 1}));
    t.engine.Run(0.3);  // the first rise would have ended by now
    EXPECT_TRUE(Label()->ActiveSelf());
    t.engine.Run(0.3);
    EXPECT_FALSE(Label()->ActiveSelf());
}

TEST_F(MenuUITest, ADisabledBarHearsNothingAndRepublishesWhenBack) {
    t.engine.Run(1.2);
    engine::Node* node = bar->GetNode();
    node->SetActive(false);
    // Sent while the bar is inactive, so the 7000 must leave no trace. The stored balance is still
    // 5000, and that is what enabling publishes; with the line from entering the scene this makes
    // two.
    core::EventCenter::Dispatch("UpdateGold", {int32_t{5000}, int32_t{7000}});
    node->SetActive(true);  // enabling publishes the stored balance again
    EXPECT_EQ(log.Count("缓动数字 ，diff:0,currGold:5000,targetGold:5000"), 2u);
    EXPECT_FALSE(log.Contains("缓动数字 ，diff:2000,currGold:5000,targetGold:7000"));
    t.engine.Run(1.1);
    EXPECT_EQ(bar->currencyText->text, "5000");
}

TEST_F(MenuUITest, ButtonsFollowTheTopView) {
    struct Case {
        const char* top;
        bool setting, home;
    };
    const Case cases[] = {
        {"HomeView", true, false}, {"GameView", false, true}, {"SettingPop", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        // The bar decides by the node's name, so a bare node will do. It lives on the stack for
        // one round of the loop, and the next round sends a new one.
        engine::Node top(c.top);
        core::EventCenter::Dispatch("TopView", {engine::Ref<engine::Node>(&top)});
        EXPECT_EQ(bar->settingBtn->ActiveSelf(), c.setting) << c.top;
        EXPECT_EQ(bar->goHomeBtn->ActiveSelf(), c.home) << c.top;
        EXPECT_TRUE(bar->detailsBtn->ActiveSelf()) << "the rules button is outside the group";
    }
}

TEST_F(MenuUITest, HomeButtonAsksThenLeavingEndsTheMatchAndGoesHome) {
    auto* home = ui::UIManager::inst->ViewLayer->Child(0);
    t.Tap(home->GetComponent<screens::HomeView>()->startBtn.Get());
    t.engine.Run(2);
    ASSERT_EQ(match::GameData::Instance()->GetState(), match::GameState::Start);

    int gameEnds = 0;
    engine::Node listener("listener");
    // The handler writes to gameEnds by reference. The listener node is declared after it and so
    // is destroyed first, while the counter still exists.
    core::EventCenter::AddListener(
        "GameEnd", core::EventHandler::Make([&](const engine::Args&) { ++gameEnds; }, listener.Id(), &gameEnds),
        &listener);
    t.Tap(bar->goHomeBtn.Get());
    t.engine.Run(0.5);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::Start) << "a running match is not lost unasked";
    EXPECT_EQ(gameEnds, 0);
    t.Tap(t.Find("LeaveBtn"));
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::End);
    EXPECT_EQ(gameEnds, 1);
    engine::Node* viewLayer = ui::UIManager::inst->ViewLayer.Get();
    ASSERT_EQ(viewLayer->ChildCount(), 1u);
    EXPECT_EQ(viewLayer->Child(0)->Name(), "HomeView");
    EXPECT_TRUE(bar->settingBtn->ActiveSelf());
    EXPECT_FALSE(bar->goHomeBtn->ActiveSelf());
}

TEST_F(MenuUITest, LabelTipShowsItsValueAsATextTip) {
    core::EventCenter::Dispatch("LabelTip", {int32_t{42}});
    // An event without arguments must not be read past its end; it still shows a tip, with empty
    // text.
    core::EventCenter::Dispatch("LabelTip", {});
    engine::Node* tips = ui::UIManager::inst->TipLayer.Get();
    ASSERT_EQ(tips->ChildCount(), 3u);  // the mask, then the two tips
    EXPECT_EQ(tips->Child(1)->GetComponent<screens::TextTip>()->textLabel->text, "42");
    EXPECT_EQ(tips->Child(2)->GetComponent<screens::TextTip>()->textLabel->text, "");
}

// ---------------------------------------------------------------- the coin burst

TEST(RingPointsTest, StepsRoundToTheNearestDegreeHalfToEven) {
    struct Case {
        const char* name;
        int count;
        float lastAngle;  // of i = count - 1, the front of the list
    };
    // The step is 360 / count rounded to whole degrees, and the last angle is (count - 1) steps.
    // For 7, 51.43 becomes 51 and 6 * 51 = 306; for 16, the tie 22.5 goes to the even 22 and 15 *
    // 22 = 330. For 31, 30 * 12 = 360, so the last point falls on the first.
    const Case cases[] = {{"four", 4, 270},
                          {"seven: 51 degrees", 7, 306},
                          {"thirty-one: 12 degrees", 31, 360},
                          {"sixteen: 22.5 rounds to 22", 16, 330},
                          {"one", 1, 0}};
    constexpr float Rad = 3.14159265358979f / 180;
    for (const Case& c : cases) {
        const auto points = MenuUI::RingPoints(130, {10, 20, 0}, c.count, 0);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.count)) << c.name;
        EXPECT_NEAR(points.front().x, 10 + 130 * std::sin(c.lastAngle * Rad), 1e-3f) << c.name;
        EXPECT_NEAR(points.front().y, 20 + 130 * std::cos(c.lastAngle * Rad), 1e-3f) << c.name;
        EXPECT_NEAR(points.back().x, 10, 1e-3f) << c.name;  // i = 0 lies straight above the centre
        EXPECT_NEAR(points.back().y, 150, 1e-3f) << c.name;
    }
    // No count, or a negative one, gives an empty list, and no step is worked out from it.
    EXPECT_TRUE(MenuUI::RingPoints(130, {}, 0, 60).empty());
    EXPECT_TRUE(MenuUI::RingPoints(130, {}, -3, 60).empty());
}

TEST(RingPointsTest, FourPointsRunClockwiseFromTheLastToTheFirst) {
    const auto p = MenuUI::RingPoints(130, {0, 0, 0}, 4, 0);
    // Angles start straight up and grow clockwise: x = sin, y = cos. The list begins with i = 3 at
    // 270 degrees, on the left, and ends with i = 0 at the top.
    const std::vector<Vec3> expected = {{-130, 0, 0}, {0, -130, 0}, {130, 0, 0}, {0, 130, 0}};
    ASSERT_EQ(p.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(p[i].y, expected[i].y, 1e-3f) << i;
    }
}

TEST(RingPointsTest, ScatterOnlyShiftsRightAndUp) {
    core::Random::FixSeed(7);
    // Radius 0 puts all the points on the centre, so what remains is the scatter alone, between 0
    // and 60 on both axes.
    const auto p = MenuUI::RingPoints(0, {0, 0, 0}, 200, 60);
    core::Random::Unfix();
    float maxX = 0, maxY = 0;
    for (const Vec3& q : p) {
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x, 60);
        EXPECT_GE(q.y, 0);
        EXPECT_LE(q.y, 60);
        EXPECT_EQ(q.z, 0);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    EXPECT_GT(maxX, 30);  // really scattered, not stuck at 0
    EXPECT_GT(maxY, 30);
}

TEST_F(MenuUITest, ABurstOfTwentyCallsBackOnceWhenTheLastCoinArrives) {
    engine::Node* icon = bar->goldIcon.Get();
    const size_t goldBefore = Audio().Count("oneshot", "Audios/gold");
    int calls = 0;
    double calledAt = -1;
    const double start = t.engine->Time();
    bar->FlyCoins(20, {-300, -400, 0}, {0, 0, 0}, 130, [&] {
        ++calls;
        calledAt = t.engine->Time() - start;
    });
    size_t coins = 0;
    std::vector<std::string> names;
    // Coins are told from the icon's other children by names made of digits alone; npos means that
    // no other character was found.
    for (size_t i = 0; i < icon->ChildCount(); ++i)
        if (icon->Child(i)->Name().find_first_not_of("0123456789") == std::string::npos) {
            ++coins;
            names.push_back(icon->Child(i)->Name());
        }
    EXPECT_EQ(coins, 20u);
    // Steps of 0.01 s, because the arrival is checked to about one frame: no call after 0.97 s,
    // then one close to 0.99 s. Coarser frames would blur the moment.
    t.engine.Run(0.97, 0.01f);
    EXPECT_EQ(calls, 0);
    t.engine.Run(0.1, 0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 0.99, 0.011);
    EXPECT_TRUE(log.Contains("金币动画，执行回调"));
    EXPECT_EQ(Audio().Count("oneshot", "Audios/gold"), goldBefore + 20);
    // One more frame, so that coins destroyed on arrival have left the icon before its children
    // are checked.
    t.engine.Frames(1);
    for (size_t i = 0; i < icon->ChildCount(); ++i)
        EXPECT_NE(icon->Child(i)->Name().find_first_not_of("0123456789"), std::string::npos) << "a coin is left";
}

TEST_F(MenuUITest, PlayCoinAnimWithOnlyANodeCallsNothing) {
    core::Random::FixSeed(11);
    engine::Node* source = bar->detailsBtn.Get();
    const size_t goldBefore = Audio().Count("oneshot", "Audios/gold");
    core::EventCenter::Dispatch("PlayCoinAnim", {engine::Ref<engine::Node>(source)});
    t.engine.Run(1.5);
    // The event does not say how many coins fly; the number is drawn at random. As the burst of
    // twenty shows, a coin plays one sound, so the sounds give the number.
    const size_t played = Audio().Count("oneshot", "Audios/gold") - goldBefore;
    EXPECT_GE(played, 17u);
    EXPECT_LE(played, 36u);
    EXPECT_EQ(log.Count("金币动画，执行回调"), 1u);  // the last coin still says so

    int calls = 0;
    // The second argument is optional. Given here, it runs once for the whole burst, not once a
    // coin.
    core::EventCenter::Dispatch("PlayCoinAnim",
                                {engine::Ref<engine::Node>(source), engine::Callback([&] { ++calls; })});
    t.engine.Run(1.5);
    EXPECT_EQ(calls, 1);
    core::EventCenter::Dispatch("PlayCoinAnim", {});  // nothing to fly from: a warning, no burst
    EXPECT_TRUE(log.Contains("MenuUI: \"PlayCoinAnim\" needs a node to fly from and a gold icon"));
}

}  // namespace
