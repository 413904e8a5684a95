/*
 * Plays through the pop-ups by taps and keys and checks what they do to the match state, the
 * stored preferences and the view below. SetUp goes the whole way from the "Loading" scene to the
 * home view, so a test begins with the home view open and no match. Tests that need a match call
 * StartMatch first. After a tap the engine usually runs for a moment, so that pop-ups can open or
 * close before TopPop is asked.
 */
#include <string>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/utils/Random.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Keys.hpp"
#include "engine/parts/Text.hpp"
#include "engine/SceneManager.hpp"
#include "match/DiceStats.hpp"
#include "match/GameData.hpp"
#include "match/GameSettings.hpp"
#include "match/GameSpeed.hpp"
#include "match/GameManager.hpp"
#include "match/looks/LookCatalog.hpp"
#include "match/looks/LookShop.hpp"
#include "engine/parts/Image.hpp"
#include "screens/TextTip.hpp"
#include "screens/HomeView.hpp"
#include "screens/MenuUI.hpp"
#include "ui/UIManager.hpp"

// The pop-ups around a running match: leaving asks, Escape pauses, the speed and switches are kept, the dice.

namespace {

using match::GameState;

class MatchPopsTest : public ::testing::Test {
protected:
    // The seed is fixed before any scene loads, so that the rolls repeat from run to run. It is
    // global, hence the Unfix in TearDown. A failed ASSERT in SetUp keeps the test body from
    // running, so Ui() and Bar() are not reached without a UI manager.
    void SetUp() override {
        core::Random::FixSeed(77);
        t.engine->SetRenderingEnabled(false);
        std::string error;
        ASSERT_TRUE(t.engine->Scenes().LoadScene("Loading", &error)) << error;
        ASSERT_TRUE(t.RunUntil([] { return ui::UIManager::inst && ui::UIManager::inst->ViewLayer->ChildCount() == 1; }, 5));
        t.engine.Run(0.5);
    }
    void TearDown() override { core::Random::Unfix(); }

    ui::UIManager& Ui() { return *ui::UIManager::inst; }
    screens::MenuUI& Bar() { return *Ui().UILayer->Child(0)->GetComponent<screens::MenuUI>(); }
    GameState State() { return match::GameData::Instance()->GetState(); }
    // The name of the pop-up on top, or "" (the pop layer's first child is its mask).
    std::string TopPop() {
        // Walks from the top down to index 1. A closed pop-up can still be a child while it is
        // being destroyed and has to be passed over: with the mask and a dying "LeavePop" the
        // answer is "".
        engine::Node* layer = Ui().PopLayer.Get();
        for (size_t i = layer->ChildCount(); i > 1; --i) {
            engine::Node* c = layer->Child(i - 1);
            if (!c->IsDestroying()) return c->Name();
        }
        return "";
    }
    // An ASSERT in a helper returns from the helper alone, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartMatch() {
        t.Tap(t.Find("StartBtn"));
        t.engine.Run(1.5);
        ASSERT_EQ(State(), GameState::Start);
    }
    void Press(engine::Key key) {
        t.engine->Keys().Press({key, false});
        t.engine.Run(0.5);
    }

    screens_test::ScreenTest t;
};

TEST_F(MatchPopsTest, TheHomeButtonAsksAndStayKeepsTheMatch) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    t.Tap(Bar().goHomeBtn.Get());
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "LeavePop");
    // Unlike Escape, the home button does not pause: the state stays Start while the question is
    // open.
    EXPECT_EQ(State(), GameState::Start);
    t.Tap(t.Find("StayBtn"));
    t.engine.Run(0.5);
    EXPECT_EQ(TopPop(), "");
    EXPECT_EQ(State(), GameState::Start);
    EXPECT_EQ(Ui().ViewLayer->Child(0)->Name(), "GameView");
}

TEST_F(MatchPopsTest, EscapeOnTheBoardPausesAndContinueResumes) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Press(engine::Key::Escape);
    ASSERT_EQ(TopPop(), "PausePop");
    EXPECT_EQ(State(), GameState::Pause);
    // Space goes in while the state is Pause; were the board still listening, the key could act on
    // a match that should stand still.
    Press(engine::Key::Space);
    EXPECT_EQ(State(), GameState::Pause) << "the board takes no keys under the pause pop-up";
    // The speed pill walks through the speeds and keeps the choice.
    engine::Node* speed = t.Find("SpeedBtn");
    ASSERT_NE(speed, nullptr);
    // One tap from the starting speed gives Fast. The choice is checked in three places that must
    // agree: the current speed, the pill's text and the stored preference.
    t.Tap(speed);
    t.engine.Run(0.1);
    EXPECT_EQ(match::GameSpeed::Current(), match::GameSpeed::Speed::Fast);
    EXPECT_EQ(speed->GetComponentInChildren<engine::Text>()->text, "Fast");
    EXPECT_EQ(t.engine->GetPrefs().GetString(match::GameSpeed::PrefKey), "Fast");
    t.Tap(t.Find("ContinueBtn"));
    t.engine.Run(0.5);
    EXPECT_EQ(TopPop(), "");
    EXPECT_EQ(State(), GameState::Start);
}

TEST_F(MatchPopsTest, LeavingFromThePauseGoesHome) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Press(engine::Key::Escape);
    ASSERT_EQ(TopPop(), "PausePop");
    // Leaving from the pause asks no second question: one tap ends the match, opens the home view
    // and clears the pop-up.
    t.Tap(t.Find("LeaveBtn"));
    t.engine.Run(0.5);
    EXPECT_EQ(State(), GameState::End);
    EXPECT_EQ(Ui().ViewLayer->Child(0)->Name(), "HomeView");
    EXPECT_EQ(TopPop(), "");
}

TEST_F(MatchPopsTest, TheSettingsKeepAutoMoveAndColourBlindMarks) {
    t.Tap(Bar().settingBtn.Get());
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "SettingPop");
    EXPECT_TRUE(match::GameSettings::AutoMove()) << "moving alone is on by default";
    EXPECT_TRUE(t.Find("AutoBtn")->Child(0)->ActiveSelf()) << "the switch shows on";
    EXPECT_FALSE(match::GameSettings::ColorBlind()) << "off by default";
    t.Tap(t.Find("AutoBtn"));
    t.Tap(t.Find("MarksBtn"));
    t.engine.Run(0.1);
    EXPECT_FALSE(match::GameSettings::AutoMove());
    EXPECT_TRUE(match::GameSettings::ColorBlind());
    // The switch is stored as the text "False", not as a number, so it has to be read back with
    // GetString.
    EXPECT_EQ(t.engine->GetPrefs().GetString(match::GameSettings::AutoMoveKey), "False");
    EXPECT_FALSE(t.Find("AutoBtn")->Child(0)->ActiveSelf()) << "the switch shows off";
}

// The board row of the settings: a look not owned shows its price and BUY; too little gold buys nothing and
// says so; a purchase takes the gold, says "Owned" and is the board's look in the next match.
TEST_F(MatchPopsTest, TheSettingsSellBoardThemesForGoldAndTheBoardWearsThem) {
    using match::LookKind;
    const match::LookCatalog& looks = match::LookCatalog::Get();
    const int32_t slate = looks.PriceAt(LookKind::Board, 1);
    ASSERT_LT(slate, looks.PriceAt(LookKind::Board, 2));
    // Ten gold above the price of look 1, so that buying it later leaves exactly 10. It is set
    // before the settings open, so the row works with this balance.
    t.engine->GetPrefs().SetInt(match::GameData::GoldKey, slate + 10);
    t.Tap(Bar().settingBtn.Get());
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "SettingPop");
    engine::Node* row = t.Find("BoardRow");
    ASSERT_NE(row, nullptr);
    auto said = [&](const char* part) { return row->FindChild(part)->GetComponent<engine::Text>()->text.Get(); };
    engine::Node* buy = row->FindChild("Buy");
    EXPECT_EQ(said("Name"), looks.NameAt(LookKind::Board, 0));
    EXPECT_EQ(said("Price"), "Owned");
    EXPECT_FALSE(buy->ActiveSelf());

    t.Tap(row->FindChild("Next"));
    t.Tap(row->FindChild("Next"));
    t.engine.Run(0.1);
    EXPECT_EQ(said("Name"), looks.NameAt(LookKind::Board, 2));
    EXPECT_EQ(said("Price"), std::to_string(looks.PriceAt(LookKind::Board, 2)) + " gold");
    ASSERT_TRUE(buy->ActiveSelf());
    // The count before the tap is also the index of the tip it adds: with one child there, the new
    // tip is Child(1).
    const size_t tipsBefore = Ui().TipLayer->ChildCount();
    t.Tap(buy);
    t.engine.Run(0.1);
    EXPECT_EQ(t.engine->GetPrefs().GetInt(match::GameData::GoldKey), slate + 10) << "too little gold buys nothing";
    EXPECT_EQ(match::LookShop::Chosen(LookKind::Board), 0u);
    ASSERT_EQ(Ui().TipLayer->ChildCount(), tipsBefore + 1) << "and says so";
    EXPECT_NE(Ui().TipLayer->Child(tipsBefore)->GetComponent<screens::TextTip>()->textLabel->text.Get().find("gold"),
              std::string::npos);

    // Back from look 2 to look 1, the one the gold is enough for. The purchase also chooses it; no
    // further tap is needed.
    t.Tap(row->FindChild("Prev"));
    t.engine.Run(0.1);
    t.Tap(buy);
    t.engine.Run(0.1);
    EXPECT_EQ(t.engine->GetPrefs().GetInt(match::GameData::GoldKey), 10);
    EXPECT_EQ(said("Price"), "Owned");
    EXPECT_FALSE(buy->ActiveSelf());
    EXPECT_EQ(match::LookShop::Chosen(LookKind::Board), 1u);

    // The button is looked up below the pop-up itself, so a "CloseBtn" elsewhere in the scene
    // cannot be picked by mistake.
    t.Tap(t.Find("SettingPop")->FindInDescendants("CloseBtn"));
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "");
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    engine::Node* cell = t.Find("Cell0");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetComponent<engine::Image>()->shape.Get(), looks.Boards()[1].cellShape);
}

TEST_F(MatchPopsTest, TheDiceButtonShowsThisMatchsCounts) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    // Faces are recorded from 0, so 5 is a six and shows up in "MatchRed6". The total of 1 further
    // down also shows that the new match has added no roll of its own by then.
    match::DiceStats::Instance().Record(match::ColorEnum::Red, 5);
    t.Tap(Bar().diceBtn.Get());
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "DicePop");
    EXPECT_EQ(t.Find("MatchRed6")->GetComponent<engine::Text>()->text, "1");
    EXPECT_EQ(t.Find("MatchFair")->GetComponent<engine::Text>()->text, "Too few rolls to judge yet (1 so far)");
}

// The pop-up says in words whether the rolls look fair; the figure behind the words is one tap away.
TEST_F(MatchPopsTest, TheDicePopSaysFairnessInWordsAndGivesTheFigureOnATap) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    // i % 6 gives every face 10 times in 60 rolls, just what a fair die is expected to give. With
    // no deviation at all the figure is p = 1.00.
    for (int i = 0; i < 60; ++i) match::DiceStats::Instance().Record(match::ColorEnum::Red, i % 6);
    t.Tap(Bar().diceBtn.Get());
    t.engine.Run(0.5);
    ASSERT_EQ(TopPop(), "DicePop");
    // Finds the label anew at each call, so it reads the text as it stands after the latest tap.
    auto line = [&] { return t.Find("MatchFair")->GetComponent<engine::Text>()->text.Get(); };
    EXPECT_EQ(line(), "These rolls look fair · tap for the figure");
    t.Tap(t.Find("MatchFair"));
    EXPECT_EQ(line(), "These rolls look fair (p = 1.00)");
    t.Tap(t.Find("MatchFair"));
    EXPECT_EQ(line(), "These rolls look fair · tap for the figure");
}

}  // namespace
