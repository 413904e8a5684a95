/*
 * Plays the menu's pop-ups, tips and developer view through a running engine and checks what they
 * show, store and sound like. The fixture brings the game scene up on the home view; a test then
 * opens a pop-up with its button or by name, lets engine time pass while it loads and animates,
 * and fetches the view from the pop-up layer. Touches go through the engine's pointer, and the
 * outcome is read from nodes, saved preferences, recorded audio calls and captured log lines.
 * Preferences, game data and the last match result are the shared state, so tests write them
 * before the view that reads them opens or refreshes.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/Text.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"
#include "match/MatchResult.hpp"
#include "match/PlayerRecords.hpp"
#include "screens/DetailsPop.hpp"
#include "screens/GetGoldPop.hpp"
#include "screens/GoldTip.hpp"
#include "screens/HomeView.hpp"
#include "screens/MenuUI.hpp"
#include "screens/SdkTestView.hpp"
#include "screens/SettingPop.hpp"
#include "screens/SettlementPop.hpp"
#include "screens/StatsPop.hpp"
#include "screens/TextTip.hpp"
#include "support/TestEngine.hpp"
#include "ui/UIManager.hpp"

namespace {

using screens_test::ScreenTest;

// The game scene on the home view, with the catalogue loaded.
class PopupTest : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can still pass its own engine options.
    explicit PopupTest(engine::EngineOptions options = {}) : t(std::move(options)) {}
    ScreenTest t;
    // Declared after the engine, so it is built before SetUp runs and catches the lines logged
    // while the scene loads; it is also destroyed before the engine.
    engine::LogCapture log;

    void SetUp() override { OpenGameScene(); }
    void OpenGameScene() {
        t.Preload();
        t.EnterScene("Game");
        t.engine.Run(0.5);
    }
    ui::UIManager& Ui() { return *ui::UIManager::inst; }
    // Relies on the bar being child 0 of its layer. The result is dereferenced unchecked, so it
    // may be used only once the game scene is up.
    screens::MenuUI& Bar() { return *Ui().UILayer->Child(0)->GetComponent<screens::MenuUI>(); }
    // A cast to a reference throws std::bad_cast when the engine runs on another audio backend, so
    // a wrong setup fails at once instead of counting nothing.
    engine::NullAudio& Audio() { return dynamic_cast<engine::NullAudio&>(t.engine->Audio()); }
    engine::Prefs& Prefs() { return t.engine->GetPrefs(); }
    // The top pop-up's view of type T, or null.
    template <class T>
    T* TopPop() {
        // One child stays in the layer when no pop-up is open, so fewer than two means none, and
        // the last child is the topmost. Asking for ui::BaseView tests whether any pop-up is open
        // at all.
        engine::Node* layer = Ui().PopLayer.Get();
        return layer->ChildCount() < 2 ? nullptr : layer->Child(layer->ChildCount() - 1)->GetComponent<T>();
    }
    void Open(const std::string& name) {
        Ui().OpenUniDialogAsync(name, ui::VIEWTYPE::Pop, {});
        t.engine.Run(0.5);  // loaded, opened and animated in
    }
    // A touch far from any panel: it lands on the mask.
    void TapOutside() {
        t.engine->Pointer().Down({-900, -500});
        t.engine->Pointer().Up({-900, -500});
        t.engine.Frames(1);
    }
    // In the switch tests child 0 is the picture for on and child 1 the one for off. ActiveSelf
    // reads the child's own flag, so a hidden parent does not change the answer.
    static bool Shows(const engine::Ref<engine::Node>& button, int child) {
        return button->Child(static_cast<size_t>(child))->ActiveSelf();
    }
};

// ---------------------------------------------------------------- settings

TEST_F(PopupTest, SettingsStartWithBothSwitchesOn) {
    t.Tap(Bar().settingBtn.Get());
    t.engine.Run(0.5);
    auto* pop = TopPop<screens::SettingPop>();
    ASSERT_NE(pop, nullptr);
    // The flags say whether a sound is off, so False goes with child 0 showing and child 1 hidden.
    EXPECT_TRUE(log.Contains("isSfxOff:False"));
    EXPECT_TRUE(log.Contains("isBgmOff:False"));
    EXPECT_TRUE(Shows(pop->sfxBtn, 0));
    EXPECT_FALSE(Shows(pop->sfxBtn, 1));
    EXPECT_TRUE(Shows(pop->bgmBtn, 0));
    EXPECT_FALSE(Shows(pop->bgmBtn, 1));
    // Over a pop-up the bar hides its per-screen buttons.
    EXPECT_FALSE(Bar().settingBtn->ActiveSelf());
}

// The preference holds the muted state: "True" means silent. A tap sounds its click according to
// the state before the flip, so switching off is heard and switching on is not.
TEST_F(PopupTest, SoundSwitchClicksOnItsWayOffButNotBackOn) {
    Open("SettingPop");
    auto* pop = TopPop<screens::SettingPop>();
    ASSERT_NE(pop, nullptr);
    // Counted after the pop-up has opened, so only the clicks made by the taps below make a
    // difference.
    const size_t clicks = Audio().Count("oneshot", "Audios/click");

    t.Tap(pop->sfxBtn.Get());
    EXPECT_EQ(Audio().Count("oneshot", "Audios/click"), clicks + 1);  // read before the switch turns
    EXPECT_EQ(Prefs().GetString("SfxSwitch"), "True");
    EXPECT_FALSE(Shows(pop->sfxBtn, 0));
    EXPECT_TRUE(Shows(pop->sfxBtn, 1));
    EXPECT_TRUE(log.Contains("音效是否静音，修改前:False，修改后:True"));

    // The sound is still off when this tap is handled, so the count stays at clicks + 1 although
    // the switch ends up on.
    t.Tap(pop->sfxBtn.Get());
    EXPECT_EQ(Audio().Count("oneshot", "Audios/click"), clicks + 1);
    EXPECT_EQ(Prefs().GetString("SfxSwitch"), "False");
    EXPECT_TRUE(Shows(pop->sfxBtn, 0));
    EXPECT_FALSE(Shows(pop->sfxBtn, 1));
}

TEST_F(PopupTest, MusicSwitchStopsAndRestartsTheMusic) {
    Open("SettingPop");
    auto* pop = TopPop<screens::SettingPop>();
    ASSERT_NE(pop, nullptr);
    // Baselines again, because entering the scene may already have started or stopped music. Stops
    // need only grow, while the restart must add exactly one play.
    const size_t stops = Audio().Count("stop");
    const size_t plays = Audio().Count("play", "Audios/bgm");

    t.Tap(pop->bgmBtn.Get());
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "True");
    EXPECT_TRUE(Shows(pop->bgmBtn, 1));
    EXPECT_GT(Audio().Count("stop"), stops);
    EXPECT_TRUE(log.Contains("bgm 是否静音，修改前:False，修改后:True"));

    t.Tap(pop->bgmBtn.Get());
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "False");
    EXPECT_TRUE(Shows(pop->bgmBtn, 0));
    // Fatal on a mismatch, because the next line reads the last recorded call: it needs a list
    // that is not empty, and it expects the play to be the latest entry.
    ASSERT_EQ(Audio().Count("play", "Audios/bgm"), plays + 1);
    EXPECT_EQ(Audio().calls.back().value, 1.0f);  // looping
}

// Text that is neither "True" nor "False" counts as not muted. The first tap therefore flips False
// to True and overwrites the odd text.
TEST_F(PopupTest, AStoredSwitchThatIsNoBooleanReadsAsOn) {
    Prefs().SetString("SfxSwitch", "maybe");
    Open("SettingPop");
    auto* pop = TopPop<screens::SettingPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(log.Contains("isSfxOff:False"));
    EXPECT_TRUE(Shows(pop->sfxBtn, 0));
    t.Tap(pop->sfxBtn.Get());
    EXPECT_EQ(Prefs().GetString("SfxSwitch"), "True");
}

// Each of the first two must be gone before the next opens, or the lookup for the topmost view
// would find a leftover.
TEST_F(PopupTest, SettingsAndRulesCloseOnATouchOutsideTheResultDoesNot) {
    for (const char* name : {"SettingPop", "DetailsPop"}) {
        Open(name);
        ASSERT_NE(TopPop<ui::BaseView>(), nullptr) << name;
        TapOutside();
        t.engine.Run(0.5);
        EXPECT_EQ(TopPop<ui::BaseView>(), nullptr) << name;
    }
    // The result takes its winner from the shared game data, so the colour is set before the
    // pop-up opens.
    match::GameData::Instance()->winColor = match::ColorEnum::Blue;
    Open("SettlementPop");
    TapOutside();
    // The same half second that lets the other two finish closing; checking at once could miss a
    // result that had only begun to close.
    t.engine.Run(0.5);
    EXPECT_NE(TopPop<screens::SettlementPop>(), nullptr);
}

TEST_F(PopupTest, RulesCloseWithTheirButton) {
    t.Tap(Bar().detailsBtn.Get());
    t.engine.Run(0.5);
    auto* pop = TopPop<screens::DetailsPop>();
    ASSERT_NE(pop, nullptr);
    t.Tap(pop->closeBtn.Get());
    t.engine.Run(0.5);
    EXPECT_EQ(TopPop<ui::BaseView>(), nullptr);
    // The bar hides this button while a pop-up is open, so its return shows that the bar has
    // noticed the close too.
    EXPECT_TRUE(Bar().settingBtn->ActiveSelf());  // the home view is on top again
}

// Switches written by one run are read by the next one over the same data folder.
TEST(SettingsPersistTest, ANewRunReadsTheSwitchesBack) {
    // Declared before either run, so the folder outlives both engines. The inner block destroys
    // the first engine before the second is built, which leaves the folder as the only link
    // between them.
    testing_support::TempDir data;
    engine::EngineOptions options;
    options.dataDir = data.Path();
    {
        ScreenTest t(options);
        t.Preload();
        t.EnterScene("Game");
        ui::UIManager::inst->OpenUniDialogAsync("SettingPop", ui::VIEWTYPE::Pop, {});
        t.engine.Run(0.5);
        engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
        auto* pop = layer->Child(layer->ChildCount() - 1)->GetComponent<screens::SettingPop>();
        ASSERT_NE(pop, nullptr);
        t.Tap(pop->bgmBtn.Get());
        t.Tap(pop->sfxBtn.Get());
    }
    ScreenTest t(options);
    // Read before any scene is entered, so the values can only have come from the data folder, not
    // from a settings view writing them.
    EXPECT_EQ(t.engine->GetPrefs().GetString("BgmSwitch"), "True");
    EXPECT_EQ(t.engine->GetPrefs().GetString("SfxSwitch"), "True");
    t.Preload();
    // Starts after the preload and before the scene, because the line looked for below is logged
    // while the scene is entered.
    engine::LogCapture log;
    t.EnterScene("Game");
    EXPECT_TRUE(log.Contains("Init AudioManager:True"));  // the music stays off
    ui::UIManager::inst->OpenUniDialogAsync("SettingPop", ui::VIEWTYPE::Pop, {});
    t.engine.Run(0.5);
    engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
    auto* pop = layer->Child(layer->ChildCount() - 1)->GetComponent<screens::SettingPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->bgmBtn->Child(1)->ActiveSelf());
    EXPECT_TRUE(pop->sfxBtn->Child(1)->ActiveSelf());
}

// ---------------------------------------------------------------- result

TEST_F(PopupTest, TheResultShowsTheWinnersBannerOnly) {
    match::GameData::Instance()->winColor = match::ColorEnum::Red;
    Open("SettlementPop");
    auto* pop = TopPop<screens::SettlementPop>();
    ASSERT_NE(pop, nullptr);
    const char* names[] = {"Yellow", "Blue", "Red", "Green"};
    // The order of the names is the order of the banner nodes. Red is at index 2, so only i == 2
    // may be active.
    for (size_t i = 0; i < 4; ++i) {
        engine::Node* banner = pop->win->Child(i);
        EXPECT_EQ(banner->Name(), names[i]);
        EXPECT_EQ(banner->ActiveSelf(), i == 2) << names[i];
    }
    // Under the banner, a line true of every rule set: a quick match's seat brings two pieces home, not four.
    engine::Node* subtitle = pop->GetNode()->FindInDescendants("Subtitle");
    ASSERT_NE(subtitle, nullptr);
    const std::string line = subtitle->GetComponent<engine::Text>()->text;
    EXPECT_FALSE(line.empty());
    for (const char* count : {"four", "4", "two", "2"}) EXPECT_EQ(line.find(count), std::string::npos) << line;
}

TEST_F(PopupTest, TheResultListsThePlacesAndWhatEachSeatDid) {
    match::GameData::Instance()->winColor = match::ColorEnum::Green;
    match::MatchResult result;
    // The braces hold captures, sixes and pieces home, in that order: the first row must read 1st,
    // 5, 11, 4. The name is shown as given, whether it is a person's or a colour with a level.
    result.rows = {{0, match::ColorEnum::Green, "Green · Hard", {5, 11, 4}},
                   {1, match::ColorEnum::Yellow, "Ada", {2, 9, 4}},
                   {2, match::ColorEnum::Red, "Red · Easy", {0, 7, 1}}};
    result.turns = 190;
    result.seconds = 431;
    match::MatchResult::Last() = result;
    Open("SettlementPop");
    auto* pop = TopPop<screens::SettlementPop>();
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(pop->summary.Get(), nullptr);
    // A missing node or text component gives "(none)", so the comparison fails with a readable
    // value instead of dereferencing null.
    const auto text = [](engine::Node* parent, const char* name) -> std::string {
        engine::Node* n = parent ? parent->FindChild(name) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? std::string(t->text) : "(none)";
    };
    const char* expected[][5] = {
        {"1st", "Green · Hard", "5", "11", "4"}, {"2nd", "Ada", "2", "9", "4"}, {"3rd", "Red · Easy", "0", "7", "1"}};
    for (size_t i = 0; i < 3; ++i) {
        // Row nodes are numbered from 1, so i = 0 looks up Row1.
        engine::Node* row = pop->summary->FindChild("Row" + std::to_string(i + 1));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->ActiveSelf());
        const char* parts[] = {"Place", "Name", "Captures", "Sixes", "Home"};
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(text(row, parts[k]), expected[i][k]) << parts[k];
    }
    EXPECT_FALSE(pop->summary->FindChild("Row4")->ActiveSelf()) << "three seats, three rows";
    // 431 seconds are 7 × 60 + 11, hence 7 min 11 s.
    EXPECT_EQ(text(pop->summary.Get(), "Length"), "190 turns in 7 min 11 s");
}

// The records by name, the newest first; before any, a line says there is nothing yet.
TEST_F(PopupTest, TheStatisticsListEachPersonsRecordFromTheHomeView) {
    Ui().EnterView("HomeView", {});
    t.engine.Run(0.5);
    ASSERT_NE(Bar().statsBtn.Get(), nullptr);
    EXPECT_TRUE(Bar().statsBtn->ActiveSelf()) << "shown on the home view";
    t.Tap(Bar().statsBtn.Get());
    t.engine.Run(0.5);
    auto* pop = TopPop<screens::StatsPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->GetNode()->FindInDescendants("Empty")->ActiveSelf());
    EXPECT_FALSE(pop->GetNode()->FindInDescendants("Row1")->ActiveSelf());

    // Written behind the open pop-up's back, so Refresh has to be called to show it. Ben's "seen"
    // of 5 is above Ada's 3, which puts him first, and having no "best" he gets a dash.
    Prefs().SetString(match::PlayerRecords::PrefKey,
                      R"({"Ada": {"matches": 7, "easy": 1, "normal": 2, "hard": 1, "expert": 2, "people": 0, "best": 245.2,)"
                      R"( "seen": 3}, "Ben": {"matches": 2, "seen": 5}})");
    pop->Refresh();
    const auto text = [&](const char* row, const char* part) -> std::string {
        engine::Node* n = pop->GetNode()->FindInDescendants(row)->FindChild(part);
        return std::string(n->GetComponent<engine::Text>()->text);
    };
    EXPECT_FALSE(pop->GetNode()->FindInDescendants("Empty")->ActiveSelf());
    EXPECT_EQ(text("Row1", "Name"), "Ben") << "the newest first";
    EXPECT_EQ(text("Row1", "Best"), "-");
    // Wins are added up from the levels: 1 + 2 + 1 + 2 = 6. The best time of 245.2 seconds is 4 ×
    // 60 + 5 and a fraction, shown as 4:05.
    const char* adaParts[][2] = {{"Name", "Ada"}, {"Matches", "7"}, {"Wins", "6"},   {"Easy", "1"},
                                 {"Normal", "2"}, {"Hard", "1"},    {"Expert", "2"}, {"Best", "4:05"}};
    for (const auto& [part, words] : adaParts) EXPECT_EQ(text("Row2", part), words) << part;
    EXPECT_FALSE(pop->GetNode()->FindInDescendants("Row3")->ActiveSelf());
}

TEST_F(PopupTest, ReplayAsksForANewMatchAndCloses) {
    // Declared before the listening node, and so destroyed after it; the handler holds a reference
    // to this counter and uses its address as part of its identity.
    int again = 0;
    engine::Node listener("listener");
    core::EventCenter::AddListener(
        "AgainGame", core::EventHandler::Make([&](const engine::Args&) { ++again; }, listener.Id(), &again), &listener);
    Open("SettlementPop");
    auto* pop = TopPop<screens::SettlementPop>();
    ASSERT_NE(pop, nullptr);
    t.Tap(pop->againBtn.Get());
    // Checked before more time is run: the event goes out with the tap itself, while the pop-up
    // needs its closing time before it is gone.
    EXPECT_EQ(again, 1);
    t.engine.Run(0.5);
    EXPECT_EQ(TopPop<ui::BaseView>(), nullptr);
}

// Both buttons must do the same, so each round plays the whole way from home to a match, to the
// result and home again. The second round also depends on the first having left the home view
// usable.
TEST_F(PopupTest, BackAndCloseLeaveTheResultForHome) {
    for (const char* which : {"back", "close"}) {
        t.Tap(Ui().ViewLayer->Child(0)->GetComponent<screens::HomeView>()->startBtn.Get());
        t.engine.Run(0.5);
        // The match left unfinished the first time is saved: PLAY asks before starting another.
        if (engine::Node* ask = t.Find("NewMatchPop")) {
            t.Tap(ask->FindInDescendants("NewBtn"));
            t.engine.Run(0.5);
        }
        // Leaving for home proves something only if the match view was really in front.
        ASSERT_EQ(Ui().ViewLayer->Child(0)->Name(), "GameView");
        Open("SettlementPop");
        auto* pop = TopPop<screens::SettlementPop>();
        ASSERT_NE(pop, nullptr) << which;
        // Wrapped in a string so that the text is compared; two char pointers would compare
        // addresses.
        t.Tap(std::string(which) == "back" ? pop->backBtn.Get() : pop->closeBtn.Get());
        // No extra time is run after the tap: the view change, the closed pop-up, the bar and the
        // ended match must all be in place at once, unlike the replay button's animated close.
        EXPECT_EQ(Ui().ViewLayer->Child(0)->Name(), "HomeView") << which;
        EXPECT_EQ(TopPop<ui::BaseView>(), nullptr) << which;
        EXPECT_TRUE(Bar().settingBtn->ActiveSelf()) << which;
        EXPECT_EQ(match::GameData::Instance()->GetState(), match::GameState::End) << which;
        t.engine.Run(0.5);
    }
}

// ---------------------------------------------------------------- gold

TEST_F(PopupTest, TheGoldRewardAddsAHundredAndShowsItsTip) {
    Open("GetGoldPop");
    auto* pop = TopPop<screens::GetGoldPop>();
    ASSERT_NE(pop, nullptr);
    t.Tap(pop->videoBtn.Get());
    // The balance was 5000 before the reward of 100. The fallback of -1 would show that nothing
    // had been stored.
    EXPECT_EQ(Prefs().GetInt("GoldKey", -1), 5100);
    EXPECT_EQ(Bar().cloneText->text, "100");
    EXPECT_EQ(Bar().cloneText->color, (engine::Color{0, 1, 0, 1}));

    engine::Node* tips = Ui().TipLayer.Get();
    // Like the pop-up layer, this one keeps one child of its own, so the new tip is the second.
    ASSERT_EQ(tips->ChildCount(), 2u);
    auto* tip = tips->Child(1)->GetComponent<screens::GoldTip>();
    ASSERT_NE(tip, nullptr);
    // The tip destroys itself during this test. The reference turns false when its node goes,
    // whereas the raw tip pointer must not be used after that.
    engine::Ref<engine::Node> tipRef = tip->GetNode();
    t.engine.Run(0.4);  // opened
    EXPECT_EQ(tip->goldText->text, "×100");
    EXPECT_EQ(TopPop<ui::BaseView>(), nullptr);  // the reward pop-up closed itself

    t.engine.Run(1.0);  // 1.4 s after it was created: still fully there
    EXPECT_TRUE(tipRef);
    EXPECT_FLOAT_EQ(tipRef->LocalScale().x, 1);
    // Now 1.6 s since the tip was created: the closing shrink has begun but the node still exists,
    // so its scale is below 1. By 2.1 s it has to be gone.
    t.engine.Run(0.2);  // past 1.5 s: closing
    ASSERT_TRUE(tipRef);
    EXPECT_LT(tipRef->LocalScale().x, 1);
    t.engine.Run(0.5);
    EXPECT_FALSE(tipRef);
    t.engine.Run(0.5);  // the second timer finds the tip gone
    // Still 5100 after every timer has run, so the reward was paid once.
    EXPECT_EQ(Prefs().GetInt("GoldKey", -1), 5100);
}

TEST_F(PopupTest, ATextTipWithNoTextShowsAnEmptyLine) {
    Ui().ShowTextTip("first");
    engine::Node* tips = Ui().TipLayer.Get();
    auto* tip = tips->Child(tips->ChildCount() - 1)->GetComponent<screens::TextTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textLabel->text, "first");
    // An empty string has to replace the old line, not be ignored and leave "first" standing.
    tip->SetText("");
    EXPECT_EQ(tip->textLabel->text, "");
}

// ---------------------------------------------------------------- developer view

TEST_F(PopupTest, DeveloperViewStopsAndResumesTheGameClock) {
    // The template is loaded beforehand because EnterView is expected to return the view straight
    // away.
    auto loaded = core::ResLoader::LoadAsync<engine::TemplateAsset>("Prefabs/Views/SdkTestView");
    ASSERT_TRUE(t.RunUntil([&] { return loaded.IsDone(); }, 1));
    ASSERT_NE(Ui().EnterView("SdkTestView"), nullptr);
    auto* dev = Ui().ViewLayer->Child(0)->GetComponent<screens::SdkTestView>();
    ASSERT_NE(dev, nullptr);
    engine::Node* text = dev->TestText->GetNode();
    // A second in steps of 0.25 s. The tolerance of 0.26 allows one step more or less, for the
    // frame on which the view starts counting.
    t.engine.Run(1.0, 0.25f);
    EXPECT_NEAR(dev->elapsed, 1.0f, 0.26f);
    EXPECT_EQ(dev->TestText->text, engine::ToText(engine::Value{dev->elapsed}));
    const float x = text->WorldPosition().x;

    t.Tap(dev->showBannerBtn.Get());
    EXPECT_EQ(t.engine->TimeScale(), 0);
    const float stopped = dev->elapsed;
    t.engine.Run(2.0, 0.25f);
    // Exact equality holds because a time scale of 0 makes every frame add nothing, however many
    // are run.
    EXPECT_EQ(dev->elapsed, stopped);
    // Taken after two stopped seconds and compared after a third, so the slide must be standing
    // still, not just moving slowly.
    const float frozenX = text->WorldPosition().x;
    t.engine.Run(1.0, 0.25f);
    EXPECT_EQ(text->WorldPosition().x, frozenX);

    t.Tap(dev->hideBannerBtn.Get());
    EXPECT_EQ(t.engine->TimeScale(), 1);
    t.engine.Run(1.0, 0.25f);
    // Half a second is half of what was run, which leaves room for a step lost on resuming.
    EXPECT_GT(dev->elapsed, stopped + 0.5f);
    EXPECT_NE(text->WorldPosition().x, x);  // the slow slide goes on

    t.Tap(dev->videoBtn.Get());  // no provider: nothing comes back
    t.engine.Run(0.5);
    EXPECT_FALSE(log.Contains("1111111111"));
}

}  // namespace
