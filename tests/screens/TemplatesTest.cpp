/*
 * Builds the game's templates and its Game scene in a test engine and checks what a player would
 * meet: a quiet log, readable text, the right view flags, layers in order and buttons that a tap
 * can reach. Tests that need the whole UI call Preload, then EnterScene, before they look for
 * nodes or use UIManager::inst. The last test goes the other way: it builds screens without their
 * parts, sends them events and expects lines in the log while the engine keeps running.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/parts/AudioSource.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "screens/DetailsPop.hpp"
#include "screens/GameEntry.hpp"
#include "screens/GetGoldPop.hpp"
#include "screens/HomeView.hpp"
#include "screens/MenuUI.hpp"
#include "screens/SettingPop.hpp"
#include "screens/SettlementPop.hpp"
#include "ui/UIManager.hpp"

namespace {

using screens_test::ScreenTest;

// The build test walks this list, so a template is covered by it only once its path stands here.
const char* const OwnTemplates[] = {
    "Prefabs/Views/HomeView",     "Prefabs/UI/MenuUI",         "Prefabs/Pops/SettingPop", "Prefabs/Pops/DetailsPop",
    "Prefabs/Pops/SettlementPop", "Prefabs/Pops/GetGoldPop",   "Prefabs/Tips/GoldTip",    "Prefabs/Tips/TextTip",
    "Prefabs/Entity/Gold",        "Prefabs/Views/SdkTestView", "Scenes/Loading",          "Scenes/Game"};

// Depth first, a parent before its children. ChildCount is read again at each step, so children
// that fn appends to n are visited too. n must not be null.
void VisitTree(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
    fn(n);
    for (size_t i = 0; i < n->ChildCount(); ++i) VisitTree(n->Child(i), fn);
}

class TemplatesTest : public ::testing::Test {
protected:
    ScreenTest t;
};

TEST_F(TemplatesTest, EveryTemplateBuildsWithoutAWordOfComplaint) {
    for (const char* path : OwnTemplates) {
        // A fresh string for each path, so the message of one failure cannot turn up beside
        // another template's name.
        std::string error;
        auto res = t.engine->Res().LoadSync(engine::ResourceKind::Template, path, &error);
        // The cast gives null both for a failed load and for an asset of another kind, so one
        // assertion covers the two.
        auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(res);
        ASSERT_TRUE(tpl) << path << ": " << error;
        engine::Node* holder = t.engine->CurrentScene().CreateRoot("Holder");
        // Capturing starts after the load and just before Instantiate, so the lines judged below
        // come from building the tree. One line above or below Info fails the template.
        engine::LogCapture log;
        engine::Node* n = engine::Instantiate(*tpl, holder, &error);
        ASSERT_NE(n, nullptr) << path << ": " << error;
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << path << ": " << line.text;
        // Readable on the 1080 canvas.
        VisitTree(n, [&](engine::Node* node) {
            if (auto* text = node->GetComponent<engine::Text>()) {
                EXPECT_GE(text->fontSize, 28) << path << " " << node->Name();
            }
        });
        // The instance hangs under holder, so destroying that one root takes the whole tree with
        // it; a frame then runs before the next template is built.
        engine::Node::Destroy(holder, true);
        t.engine.Frames(1);
        // With the log left off, a later template could complain unheard and still pass the check
        // of levels.
        engine::Log::SetEnabled(true);  // the loading scene's controller switched it off
    }
}

TEST_F(TemplatesTest, ViewFlagsAreWhatAPlayerExpects) {
    struct Case {
        const char* path;
        ui::VIEWTYPE type;
        bool blocker, touchClose, transparent, anim;
    };
    // The four flags stand in the order blocker, touchClose, transparent, anim. SettlementPop is
    // the one Pop row with touchClose false, and GoldTip the one row with transparent true.
    const Case cases[] = {
        {"Prefabs/Views/HomeView", ui::VIEWTYPE::View, false, false, false, true},
        {"Prefabs/UI/MenuUI", ui::VIEWTYPE::UI, false, false, false, false},
        {"Prefabs/Pops/SettingPop", ui::VIEWTYPE::Pop, true, true, false, true},
        {"Prefabs/Pops/DetailsPop", ui::VIEWTYPE::Pop, true, true, false, true},
        {"Prefabs/Pops/SettlementPop", ui::VIEWTYPE::Pop, true, false, false, true},
        {"Prefabs/Pops/GetGoldPop", ui::VIEWTYPE::Pop, true, true, false, true},
        {"Prefabs/Tips/GoldTip", ui::VIEWTYPE::Tip, false, false, true, true},
    };
    for (const Case& c : cases) {
        auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(
            t.engine->Res().LoadSync(engine::ResourceKind::Template, c.path));
        ASSERT_TRUE(tpl) << c.path;
        engine::Node* n = engine::Instantiate(*tpl, nullptr);
        ASSERT_NE(n, nullptr) << c.path;
        auto* view = n->GetComponent<ui::BaseView>();
        ASSERT_NE(view, nullptr) << c.path;
        EXPECT_EQ(view->viewType, c.type) << c.path;
        EXPECT_EQ(view->isBlocker, c.blocker) << c.path;
        EXPECT_EQ(view->isTouchClose, c.touchClose) << c.path;
        EXPECT_EQ(view->isTransparent, c.transparent) << c.path;
        EXPECT_EQ(view->isAnim, c.anim) << c.path;
        // Checked one way only: an animated view must carry a GroupOpacity, while a view without
        // animation may have one or not.
        if (c.anim) {
            EXPECT_NE(n->GetComponent<engine::GroupOpacity>(), nullptr) << c.path;
        }
        // The instance was made without a parent, so no holder takes it away; the loop does it
        // itself.
        engine::Node::Destroy(n, true);
    }
}

TEST_F(TemplatesTest, TheGameSceneHoldsWhatItsServicesLookFor) {
    t.Preload();
    t.EnterScene("Game");
    engine::Node* canvas = t.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<screens::GameEntry>(), nullptr);
    auto* ui = canvas->GetComponent<ui::UIManager>();
    ASSERT_NE(ui, nullptr);
    const std::vector<std::string> order = {"Canvas(Environment)", "ViewLayer", "PopLayer", "TipLayer", "UILayer",
                                            "LoadingLayer"};
    // The position counts as much as the name: PopLayer must be child 2, and a node slipped in
    // before it would shift every later layer and fail here.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(canvas->Child(i)->Name(), order[i]);
    // In a fresh scene each mask is the first child of its own layer, so pop-ups and tips added
    // after it come later among the siblings.
    EXPECT_EQ(ui->PopLayer->Child(0), ui->PopLayerMask.Get());
    EXPECT_EQ(ui->TipLayer->Child(0), ui->TipLayerMask.Get());
    for (engine::Node* mask : {ui->PopLayerMask.Get(), ui->TipLayerMask.Get()}) {
        ASSERT_NE(mask->GetComponent<engine::Image>(), nullptr);
        ASSERT_NE(mask->GetComponent<engine::GroupOpacity>(), nullptr);
        engine::Node* touch = mask->FindChild("TouchLayer");
        ASSERT_NE(touch, nullptr);
        // As a raycast target the TouchLayer's image can receive touches; with the flag off they
        // would pass it by.
        EXPECT_TRUE(touch->GetComponent<engine::Image>()->raycastTarget);
    }
    EXPECT_NE(ui->LoadingLayer->FindChild("content"), nullptr);
    // The loading layer has its content ready but starts hidden.
    EXPECT_FALSE(ui->LoadingLayer->ActiveSelf());
    for (const char* name : {"bgmCom", "sfxCom"}) {
        engine::Node* n = t.Find(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_NE(n->GetComponent<engine::AudioSource>(), nullptr) << name;
    }
}

// Every button of every screen receives a tap at its centre: nothing covers it and it has a target.
TEST_F(TemplatesTest, EveryButtonTakesATapAtItsCentre) {
    t.Preload();
    t.EnterScene("Game");
    t.engine.Run(0.5);
    ui::UIManager& ui = *ui::UIManager::inst;
    // ASSERT_TRUE in here returns from the lambda, not from the test, so a missing button is
    // reported and the buttons after it are still tried.
    auto expectTappable = [&](const engine::Ref<engine::Node>& button, const std::string& what) {
        ASSERT_TRUE(button) << what;
        engine::Node* target =
            t.engine->Pointer().TargetAt(t.engine->CurrentScene(), engine::CanvasPositionOf(button.Get()));
        EXPECT_EQ(target, button.Get()) << what << " is hit as " << (target ? target->Name() : "nothing");
    };
    // bar is used again after EnterView at the end, so the MenuUI has to outlive the change of
    // view.
    auto* bar = ui.UILayer->Child(0)->GetComponent<screens::MenuUI>();
    auto* home = ui.ViewLayer->Child(0)->GetComponent<screens::HomeView>();
    expectTappable(home->startBtn, "start");
    expectTappable(bar->settingBtn, "settings");
    expectTappable(bar->detailsBtn, "rules");

    // Opens a pop-up, gives it half a second of frames and takes the layer's last child as the
    // newest one. Earlier pop-ups are not closed first, so each is tested with the others still
    // opened before it. If that child is not the expected screen, the caller's dynamic_cast gives
    // null and its ASSERT_NE stops the test.
    auto open = [&](const char* name) -> ui::BaseView* {
        ui.OpenUniDialogAsync(name, ui::VIEWTYPE::Pop, {});
        t.engine.Run(0.5);
        engine::Node* layer = ui.PopLayer.Get();
        return layer->Child(layer->ChildCount() - 1)->GetComponent<ui::BaseView>();
    };
    auto* setting = dynamic_cast<screens::SettingPop*>(open("SettingPop"));
    ASSERT_NE(setting, nullptr);
    expectTappable(setting->closeBtn, "settings close");
    expectTappable(setting->bgmBtn, "music switch");
    expectTappable(setting->sfxBtn, "sound switch");
    auto* details = dynamic_cast<screens::DetailsPop*>(open("DetailsPop"));
    ASSERT_NE(details, nullptr);
    expectTappable(details->closeBtn, "rules close");
    auto* gold = dynamic_cast<screens::GetGoldPop*>(open("GetGoldPop"));
    ASSERT_NE(gold, nullptr);
    expectTappable(gold->closeBtn, "gold close");
    expectTappable(gold->videoBtn, "gold collect");
    auto* result = dynamic_cast<screens::SettlementPop*>(open("SettlementPop"));
    ASSERT_NE(result, nullptr);
    expectTappable(result->closeBtn, "result close");
    expectTappable(result->againBtn, "play again");
    expectTappable(result->backBtn, "result home");
    // Each banner carries its colour's words; the one shown names the winner as the table does (Yellow is
    // "Player 1" at the seed's table).
    const char* words[] = {"Player 1 wins!", "Blue wins!", "Red wins!", "Green wins!"};
    // The order of words follows the children of win: 0 Yellow, 1 Blue, 2 Red, 3 Green.
    for (size_t i = 0; i < 4; ++i) {
        bool said = false;
        VisitTree(result->win->Child(i), [&](engine::Node* n) {
            // A banner may hold several texts; one with exactly these words is enough.
            if (auto* text = n->GetComponent<engine::Text>()) said |= text->text == words[i];
        });
        EXPECT_TRUE(said) << words[i];
    }

    // The home button is tried in the match view, after the pop-ups' turn, because that is where
    // it is wanted.
    ui.EnterView("GameView");
    t.engine.Run(0.5);
    expectTappable(bar->goHomeBtn, "home");
}

}  // namespace

namespace {

// A screen whose template lacks its parts (a hand-edited or half-written file) says so and keeps running.
TEST(BareScreensTest, MissingPartsAreReportedNotFollowed) {
    // No scene is entered here, so the GameEntry built below finds no UIManager, which the last
    // expectation relies on.
    ScreenTest t;
    const char* const types[] = {"HomeView", "MenuUI",  "SettingPop",  "DetailsPop",   "SettlementPop", "GetGoldPop",
                                 "GoldTip",  "TextTip", "SdkTestView", "LoadingScene", "ProgressBar",   "GameEntry"};
    // Green leads to banner 3, the one the log must name as missing.
    match::GameData::Instance()->winColor = match::ColorEnum::Green;
    engine::LogCapture log;
    // Keeps the made nodes at hand after the loop: the first, HomeView's, is the node sent with
    // PlayCoinAnim.
    std::vector<engine::Ref<engine::Node>> made;
    for (const char* type : types) {
        // For HomeView the joined text reads {"name": "Bare", "components": [{"type":
        // "GroupOpacity"}, {"type": "HomeView"}]}, so the component exists but none of its
        // references is set.
        const std::string text =
            std::string(R"({"name": "Bare", "components": [{"type": "GroupOpacity"}, {"type": ")") + type + R"("}]})";
        auto tpl = engine::ParseTemplate(text, std::string(type) + ".json", nullptr);
        ASSERT_TRUE(tpl) << type;
        std::string error;
        engine::Node* n = engine::Instantiate(*tpl, nullptr, &error);
        ASSERT_NE(n, nullptr) << type << ": " << error;
        made.push_back(n);
        // Types that are not a BaseView have nothing to open; they are only built and then run
        // with the frames below.
        if (auto* view = n->GetComponent<ui::BaseView>()) view->Open({});
    }
    t.engine.Run(2);
    core::EventCenter::Dispatch("UpdateGold", {int32_t{1}, int32_t{2}});
    // The same event without its two balances, which MenuUI must report and not read.
    core::EventCenter::Dispatch("UpdateGold", {});
    core::EventCenter::Dispatch("PlayCoinAnim", {engine::Ref<engine::Node>(made.front().Get())});
    core::EventCenter::Dispatch("LabelTip", {std::string("no manager")});
    core::EventCenter::Dispatch("BackHome", {});
    t.engine.Run(2);
    engine::Log::SetEnabled(true);
    EXPECT_TRUE(log.Contains("HomeView \"Bare\": startBtn is not set"));
    EXPECT_TRUE(log.Contains("SettlementPop: no winner banner 3 under \"win\""));
    EXPECT_TRUE(log.Contains("MenuUI: \"UpdateGold\" needs the old and the new balance"));
    EXPECT_TRUE(log.Contains("GameEntry: the scene has no UIManager; nothing to open"));
}

}  // namespace
