#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/ResCatalog.hpp"
#include "core/utils/Random.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/SceneManager.hpp"
#include "match/GameData.hpp"
#include "match/MatchProbe.hpp"
#include "screens/HomeView.hpp"
#include "screens/LoadingScene.hpp"
#include "screens/MenuUI.hpp"
#include "screens/SettlementPop.hpp"
#include "ui/UIManager.hpp"

namespace {

using match::MatchProbe;

class GameRoadTest : public ::testing::Test {
protected:
    screens_test::ScreenTest t;

    ui::UIManager& Ui() { return *ui::UIManager::inst; }
    screens::MenuUI& Bar() { return *Ui().UILayer->Child(0)->GetComponent<screens::MenuUI>(); }
    screens::SettlementPop* Result() {
        engine::Node* layer = Ui().PopLayer.Get();
        return layer->ChildCount() < 2 ? nullptr
                                       : layer->Child(layer->ChildCount() - 1)->GetComponent<screens::SettlementPop>();
    }
    void TapAt(engine::Vec2 p) {
        t.engine->Pointer().Down(p);
        t.engine->Pointer().Up(p);
        t.engine.Frames(1);
    }

    // Plays by taps until the result pop-up shows: the die when it waits, else the most advanced piece
    // that breathes (another one when a tap did not take, e.g. under a stacked piece).
    int PlayToTheEnd(double budgetSeconds) {
        int taps = 0;
        size_t skip = 0;
        for (double spent = 0; spent < budgetSeconds && !Result(); spent += 0.05) {
            const MatchProbe::State s = MatchProbe::Dump();
            EXPECT_TRUE(s.live);
            if (s.canRollDice && s.diceShown) {
                TapAt(s.diceCanvasPosition);
                ++taps;
                continue;
            }
            std::vector<const MatchProbe::PieceState*> movable;
            for (const auto& p : s.pieces)
                if (p.highlighted) movable.push_back(&p);
            if (!movable.empty()) {
                std::stable_sort(movable.begin(), movable.end(), [](auto* a, auto* b) { return a->step > b->step; });
                TapAt(movable[skip % movable.size()]->canvasPosition);
                ++taps;
                bool tookIt = true;
                for (const auto& p : MatchProbe::Dump().pieces) tookIt &= !p.highlighted;
                skip = tookIt ? 0 : skip + 1;
                continue;
            }
            t.engine->Tick(0.05f);
        }
        return taps;
    }
};

TEST_F(GameRoadTest, FromTheLoadingScreenThroughAWholeMatchAndBackHome) {
    core::Random::FixSeed(20240601);
    t.engine->SetRenderingEnabled(false);
    engine::LogCapture log;

    // Loading: one load a resource of the catalogue, one at a time, of an equal part of 90 % each, then the game
    // scene.
    const size_t total = core::ResCatalog::PrefabPathEnum.size() + core::ResCatalog::AudioPathEnum.size() +
                         core::ResCatalog::TexturePathEnum.size() + core::ResCatalog::SkeletonPathEnum.size();
    std::string error;
    ASSERT_TRUE(t.engine->Scenes().LoadScene("Loading", &error)) << error;
    auto* loading = t.engine->CurrentScene().Find("Canvas")->GetComponent<screens::LoadingScene>();
    ASSERT_NE(loading, nullptr);
    std::vector<float> steps;
    while (steps.size() < total && t.engine->FrameCount() < 300) {
        const float before = loading->progressBar->GetProgress();
        t.engine.Frames(1);
        const float now = loading->progressBar->GetProgress();
        if (now != before) steps.push_back(now);
    }
    ASSERT_EQ(steps.size(), total);
    EXPECT_NEAR(steps.front(), 0.9f / static_cast<float>(total), 1e-6f);
    EXPECT_NEAR(steps.back(), 0.9f, 1e-5f);

    // The game scene: the top bar and the home view, with the settings button.
    ASSERT_TRUE(t.RunUntil([] { return ui::UIManager::inst != nullptr; }, 2));
    t.engine.Run(0.5);
    ASSERT_EQ(Ui().ViewLayer->ChildCount(), 1u);
    auto* home = Ui().ViewLayer->Child(0)->GetComponent<screens::HomeView>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Bar().settingBtn->ActiveSelf());
    EXPECT_EQ(Bar().currencyText->text, "5000");

    // Start: the game view and its home button.
    t.Tap(home->startBtn.Get());
    EXPECT_EQ(Ui().ViewLayer->Child(0)->Name(), "GameView");
    EXPECT_TRUE(Bar().goHomeBtn->ActiveSelf());
    EXPECT_FALSE(Bar().settingBtn->ActiveSelf());
    t.engine.Run(0.5);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::Start);

    // A whole match by taps.
    const int taps = PlayToTheEnd(4000);
    EXPECT_GT(taps, 60);  // a real match, not a shortcut
    screens::SettlementPop* result = Result();
    ASSERT_NE(result, nullptr) << "no winner after " << taps << " taps";
    t.engine.Run(0.5);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::End);
    const auto winner = static_cast<size_t>(match::GameData::Instance()->winColor);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(result->win->Child(i)->ActiveSelf(), i == winner) << i;
    int home4 = 0;
    for (const auto& p : MatchProbe::Dump().pieces)
        if (static_cast<size_t>(p.color) == winner && p.step == 57) ++home4;
    EXPECT_EQ(home4, 4);
    EXPECT_FALSE(Bar().goHomeBtn->ActiveSelf());  // a pop-up is on top

    // Replay: a new match on the same board, every piece back in its yard.
    t.Tap(result->againBtn.Get());
    t.engine.Run(0.5);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::Start);
    for (const auto& p : MatchProbe::Dump().pieces) EXPECT_EQ(p.step, 0) << p.name;
    EXPECT_TRUE(Bar().goHomeBtn->ActiveSelf());
    t.engine.Run(2);

    // The bar's home button asks first; leaving ends the match and goes home.
    t.Tap(Bar().goHomeBtn.Get());
    t.engine.Run(0.5);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::Start) << "nothing is lost before the answer";
    engine::Node* leave = t.Find("LeaveBtn");
    ASSERT_NE(leave, nullptr) << "no question before leaving";
    t.Tap(leave);
    EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::End);
    ASSERT_EQ(Ui().ViewLayer->ChildCount(), 1u);
    EXPECT_EQ(Ui().ViewLayer->Child(0)->Name(), "HomeView");
    EXPECT_TRUE(Bar().settingBtn->ActiveSelf());
    EXPECT_FALSE(engine::Log::IsEnabled());
    core::Random::Unfix();
}

}  // namespace
