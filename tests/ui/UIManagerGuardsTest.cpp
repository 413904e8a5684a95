// The UI manager's failures and the finer points of its masks and overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/Text.hpp"
#include "engine/tween/Ease.hpp"

using ui::VIEWTYPE;
using ui_test::journal;
using ui_test::ProbeView;

namespace {

using Lines = std::vector<std::string>;

// Notes when the overlay's content is switched on and off: that is what restarts what it animates.
class ContentProbe : public engine::Component {
protected:
    void OnEnable() override { journal.push_back("content on"); }
    void OnDisable() override { journal.push_back("content off"); }
};

class UIManagerGuardsTest : public ui_test::UiTest {
protected:
    engine::Node* Enter(const std::string& name) {
        Preload("Prefabs/Views/" + name);
        return manager->EnterView(name);
    }
    size_t Errors() const {
        size_t n = 0;
        for (const auto& l : log.Lines()) n += l.level == engine::LogLevel::Error;
        return n;
    }
};

TEST_F(UIManagerGuardsTest, AViewThatFailsToBuildLeavesTheOldViewItsPopUpsAndTipsInPlace) {
    engine::Ref<engine::Node> old(Enter("PlainView"));
    Open("PopC", VIEWTYPE::Pop);
    Open("TipA", VIEWTYPE::Tip);
    Run(0.4);
    log.Clear();
    journal.clear();

    EXPECT_EQ(Enter("BrokenView"), nullptr);
    Run(0.4);
    ASSERT_TRUE(old);
    EXPECT_EQ(manager->ViewLayer->ChildCount(), 1u);
    EXPECT_EQ(manager->ViewLayer->Child(0), old.Get());
    EXPECT_EQ(Pops(), 1u);
    EXPECT_EQ(Tips(), 1u);
    EXPECT_TRUE(manager->TipLayerMask->ActiveSelf());
    EXPECT_EQ(manager->LoadingCount(), 0);
    EXPECT_TRUE(journal.empty());  // no closing, no opening, no "TopView"
    ASSERT_EQ(Errors(), 1u);
    EXPECT_NE(log.Lines().back().text.find("Prefabs/Views/BrokenView"), std::string::npos) << log.Lines().back().text;
    // Nothing of the broken view is left anywhere in the scene.
    EXPECT_EQ(engine->CurrentScene().Find("BrokenView"), nullptr);
}

TEST_F(UIManagerGuardsTest, ATapOnEitherMaskClosesTheTopViewOnlyWhenItClosesOnATouch) {
    struct Case {
        const char* view;
        VIEWTYPE type;
        bool closes;
    } cases[] = {
        {"PopA", VIEWTYPE::Pop, true},
        {"PopC", VIEWTYPE::Pop, false},
        {"TipA", VIEWTYPE::Tip, true},
        {"TipB", VIEWTYPE::Tip, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        ProbeView* view = Open(c.view, c.type);
        Run(0.4);
        engine::Node* mask = c.type == VIEWTYPE::Pop ? manager->PopLayerMask.Get() : manager->TipLayerMask.Get();
        engine::Node* touch = mask->FindChild("TouchLayer");
        // The touch layer is off for a view that does not close on a touch, so the tap goes to the handler only
        // when it is on; call the handler as well to see that it checks the view itself.
        Tap(touch->ActiveInHierarchy() ? touch : mask);
        touch->GetComponent<ui::UIButton>()->OnPointerClick();
        Run(0.4);
        const size_t left = c.type == VIEWTYPE::Pop ? Pops() : Tips();
        EXPECT_EQ(left == 0, c.closes);
        if (left) view->Close();
        Run(0.4);
    }
}

TEST_F(UIManagerGuardsTest, MasksRiseOnAnInBackCurveAndFallOnAnOutBackCurve) {
    ProbeView* pop = Open("PopC", VIEWTYPE::Pop);
    engine::Node* mask = manager->PopLayerMask.Get();
    const float quarter = ui::UIManager::AnimTime / 4;
    Run(quarter);
    EXPECT_NEAR(Alpha(mask), 0.8f * engine::Evaluate(engine::Ease::InBack, 0.25f), 0.01f);
    Run(ui::UIManager::AnimTime);
    pop->Close();
    Run(quarter);
    EXPECT_NEAR(Alpha(mask), 0.8f * (1 - engine::Evaluate(engine::Ease::OutBack, 0.25f)), 0.01f);
}

TEST_F(UIManagerGuardsTest, ShowingTheOverlayRestartsItsContentButASecondLoadDoesNot) {
    engine::ComponentRegistry::Register<ContentProbe>("ContentProbe");
    manager->LoadingLayer->FindChild("content")->AddComponent<ContentProbe>();
    journal.clear();
    auto first = manager->OpenDialogAsync("PopB", VIEWTYPE::Pop);
    EXPECT_EQ(journal, (Lines{"content on", "content off", "content on"}));
    journal.clear();
    auto second = manager->OpenDialogAsync("PopC", VIEWTYPE::Pop);  // the overlay is up already
    EXPECT_TRUE(journal.empty());
    FinishLoads();
    EXPECT_FALSE(manager->LoadingLayer->ActiveSelf());
}

TEST_F(UIManagerGuardsTest, ASettingThatCannotBeSavedIsToldOnceInATextTip) {
    Preload("Prefabs/Tips/TextTip");
    engine::Prefs& prefs = engine->GetPrefs();
    // The data folder becomes a file: nothing can be saved into it any more.
    std::filesystem::remove_all(engine.DataDir());
    std::ofstream(engine.DataDir()) << "not a folder";
    log.Clear();

    prefs.SetString("SfxSwitch", "True");
    engine->Tick(0);
    ASSERT_EQ(Tips(), 1u);
    EXPECT_EQ(manager->TipLayer->Child(1)->GetComponentInChildren<engine::Text>()->text,
              ui::UIManager::SettingsNotSaved);
    prefs.SetString("SfxSwitch", "False");
    engine->Tick(0);
    EXPECT_EQ(Tips(), 1u);    // said once on screen
    EXPECT_EQ(Errors(), 2u);  // and every time in the log
    std::filesystem::remove(engine.DataDir());
}

}  // namespace
