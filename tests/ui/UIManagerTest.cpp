/*
 * Exercises the UI manager's layers together: views that replace one another, stacked pop-ups and
 * tips with their masks, bars, text tips and the loading overlay. Asynchronous opens stay under
 * way until FinishLoads, unless the prefab was preloaded, in which case they complete within the
 * call. Run then carries the animations forward, and checks just before and after 0.3 s tell what
 * happens at once from what happens at the end of a fade. The journal shows which views were
 * announced and opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/Text.hpp"
#include "ui/BaseComponent.hpp"

using ui::VIEWTYPE;
using ui_test::journal;
using ui_test::ProbeView;

namespace {

using Lines = std::vector<std::string>;

class UIManagerTest : public ui_test::UiTest {
protected:
    // EnterView does not load anything itself, so the prefab is put into the cache first. Tests
    // about a missing prefab call the manager directly instead.
    engine::Node* Enter(const std::string& name) {
        Preload("Prefabs/Views/" + name);
        return manager->EnterView(name);
    }
    engine::Node* PopMask() { return manager->PopLayerMask.Get(); }
    engine::Node* TipMask() { return manager->TipLayerMask.Get(); }
    engine::Node* Loading() { return manager->LoadingLayer.Get(); }
};

TEST_F(UIManagerTest, StartsWithTheOverlayHiddenAndTheMasksSetUp) {
    EXPECT_EQ(manager->LoadingCount(), 0);
    EXPECT_FALSE(Loading()->ActiveSelf());  // the scene had it active
    for (engine::Node* mask : {PopMask(), TipMask()}) {
        EXPECT_FALSE(mask->ActiveSelf());
        // The mask's alpha is separate from its image colour: the alpha starts at 0 while the
        // black image keeps its own 0.8.
        EXPECT_FLOAT_EQ(Alpha(mask), 0);
        EXPECT_EQ(mask->GetComponent<engine::Image>()->color, (engine::Color{0, 0, 0, 0.8f}));
        auto* button = mask->FindChild("TouchLayer")->GetComponent<ui::UIButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->transition, ui::BtnTransition::NONE);
    }
}

TEST_F(UIManagerTest, TwoOpensUnderWayKeepTheOverlayUpUntilBothHaveFinished) {
    Preload("Prefabs/Views/PlainView");
    auto a = manager->OpenDialogAsync("PopB", VIEWTYPE::Pop, {int32_t{1}});
    auto b = manager->OpenDialogAsync("PopC", VIEWTYPE::Pop);
    // Neither prefab was preloaded, so both opens are still loading and each holds the count up by
    // one.
    EXPECT_EQ(manager->LoadingCount(), 2);
    EXPECT_TRUE(Loading()->ActiveSelf());
    manager->EnterView("PlainView");  // raises and lowers the count in between
    EXPECT_EQ(manager->LoadingCount(), 2);
    EXPECT_TRUE(Loading()->ActiveSelf());
    FinishLoads();
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    // Pop-ups begin at child index 1 in this layer, in the order they were opened.
    auto* first = manager->PopLayer->Child(1)->GetComponent<ProbeView>();
    auto* second = manager->PopLayer->Child(2)->GetComponent<ProbeView>();
    // A view's own load is taken off the count before its OnOpen runs. The first therefore sees 1,
    // for the other load, with the overlay still up, and the second sees 0 with the overlay gone.
    EXPECT_EQ(first->loadingCountAtOpen, 1);
    EXPECT_TRUE(first->overlayAtOpen);
    EXPECT_EQ(second->loadingCountAtOpen, 0);
    EXPECT_FALSE(second->overlayAtOpen);
    EXPECT_FALSE(Loading()->ActiveSelf());
}

TEST_F(UIManagerTest, AFailedLoadReleasesTheOverlayAndPlacesNothing) {
    auto task = manager->OpenDialogAsync("Missing", VIEWTYPE::Pop);
    FinishLoads();
    ASSERT_TRUE(task.Failed());
    // The folder in the path comes from the requested type: Pop leads to Prefabs/Pops/.
    EXPECT_EQ(task.Error(), "Failed to load resource at Prefabs/Pops/Missing");
    EXPECT_EQ(manager->LoadingCount(), 0);
    EXPECT_EQ(Pops(), 0u);
}

TEST_F(UIManagerTest, TheLayerComesFromTheTemplatesOwnViewTypeAndAViewlessTemplateIsNotPlaced) {
    // The type passed in decides where the prefab is looked up, while the view type stored in the
    // template decides which layer it joins.
    Open("WrongLayer", VIEWTYPE::Pop);  // under Pops/, but a tip
    EXPECT_EQ(Pops(), 0u);
    ASSERT_EQ(Tips(), 1u);
    EXPECT_EQ(manager->TipLayer->Child(1)->Name(), "WrongLayer");

    Preload("Prefabs/Pops/NoView");
    // The template is already cached, so the task has failed by the time the call returns and no
    // FinishLoads is needed.
    auto task = manager->OpenDialogAsync("NoView", VIEWTYPE::Pop);
    EXPECT_TRUE(task.Failed());
    EXPECT_EQ(Pops(), 0u);
    engine::Node* plain = Enter("NoViewV");  // EnterView places it all the same, without opening it
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Parent(), manager->ViewLayer.Get());
}

// A button that stays reachable above its own pop-up (the rules button) must not pile copies of it up,
// neither once it is open nor while its template still loads.
TEST_F(UIManagerTest, OpenUniDialogOpensOneOfAKindOnlyOnce) {
    Preload("Prefabs/Pops/PopB");
    // With the prefab cached, the first call has the pop-up open on return, so the second has to
    // recognise an open one.
    manager->OpenUniDialogAsync("PopB", VIEWTYPE::Pop);
    manager->OpenUniDialogAsync("PopB", VIEWTYPE::Pop);
    EXPECT_EQ(Pops(), 1u);
    manager->OpenUniDialogAsync("PopA", VIEWTYPE::Pop);  // not loaded yet: under way
    // Here the first request is still loading and no PopA is in the layer yet, so the second has
    // to recognise a pending one. The later call, after FinishLoads, covers PopA once it is open.
    manager->OpenUniDialogAsync("PopA", VIEWTYPE::Pop);
    FinishLoads();
    EXPECT_EQ(Pops(), 2u);
    manager->OpenUniDialogAsync("PopA", VIEWTYPE::Pop);
    FinishLoads();
    EXPECT_EQ(Pops(), 2u);
}

TEST_F(UIManagerTest, APopUpOverAnotherHidesItAndClosingTheTopBringsItBackWithItsMaskLevel) {
    ProbeView* lower = Open("PopA", VIEWTYPE::Pop);  // animated, opaque
    Run(0.4);
    EXPECT_TRUE(PopMask()->ActiveSelf());
    EXPECT_NEAR(Alpha(PopMask()), 0.8f, 1e-4);
    ProbeView* upper = Open("PopB", VIEWTYPE::Pop);  // transparent
    engine::Node* lowerNode = lower->GetNode();
    // The lower pop-up is deactivated at once, yet its alpha and scale still run down to 0 below,
    // so that animation must go on for an inactive node.
    EXPECT_FALSE(lowerNode->ActiveSelf());
    Run(0.31);
    EXPECT_NEAR(Alpha(lowerNode), 0, 1e-4);
    EXPECT_NEAR(lowerNode->LocalScale().x, 0, 1e-4);
    // The mask takes its level from the top pop-up; PopB is transparent, so it fades from 0.8 to
    // 0.
    EXPECT_NEAR(Alpha(PopMask()), 0, 1e-4);

    upper->Close();
    // The node is active again within the call, before its animation, since it has to be visible
    // while it grows back.
    EXPECT_TRUE(lowerNode->ActiveSelf());
    Run(0.31);
    EXPECT_NEAR(Alpha(lowerNode), 1, 1e-4);
    EXPECT_NEAR(lowerNode->LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(Alpha(PopMask()), 0.8f, 1e-4);
    EXPECT_TRUE(PopMask()->ActiveSelf());
}

TEST_F(UIManagerTest, OverATransparentPopUpClosingTheTopLeavesTheMaskClear) {
    Open("PopB", VIEWTYPE::Pop);
    ProbeView* upper = Open("PopC", VIEWTYPE::Pop);
    Run(0.31);
    EXPECT_NEAR(Alpha(PopMask()), 0.8f, 1e-4);
    upper->Close();
    Run(0.31);
    EXPECT_NEAR(Alpha(PopMask()), 0, 1e-4);
    // The mask is clear but stays active because PopB is still open; it is deactivated when the
    // last pop-up goes.
    EXPECT_TRUE(PopMask()->ActiveSelf());
}

TEST_F(UIManagerTest, ClosingTheLastPopUpFadesTheMaskOutThenDeactivatesIt) {
    ProbeView* pop = Open("PopC", VIEWTYPE::Pop);
    Run(0.31);
    pop->Close();
    EXPECT_TRUE(PopMask()->ActiveSelf());
    // 0.15 s is in the middle of the fade, and 0.17 s more, 0.32 s in all, is past its end.
    Run(0.15);
    EXPECT_TRUE(PopMask()->ActiveSelf());
    Run(0.17);
    EXPECT_FALSE(PopMask()->ActiveSelf());
    EXPECT_NEAR(Alpha(PopMask()), 0, 1e-4);

    // Already at 0 (a transparent pop-up): deactivated at once.
    Open("PopB", VIEWTYPE::Pop)->Close();
    EXPECT_FALSE(PopMask()->ActiveSelf());
}

TEST_F(UIManagerTest, TouchesOnTheMaskFollowTheFlagsOfTheTopPopUp) {
    engine::Node* view = Enter("PlainView");
    engine::Node* btn = view->FindChild("Btn");
    int clicks = 0;
    // The handler counts by reference, so resetting clicks at the start of each round is enough
    // and the button is bound once.
    view->GetComponent<ProbeView>()->BindButton(btn, [&] { ++clicks; }, ui::BtnTransition::NONE,
                                                ui::UIButtonEvent::CLICK);
    struct Case {
        const char* pop;
        int clicksThrough;  // the view's button got the touch
        bool closes;
    } cases[] = {
        {"PopB", 1, false},  // neither blocker nor touch-close: the touch passes through
        {"PopC", 0, false},  // blocker without touch-close: the touch stops at the mask
        {"PopA", 0, true},   // touch-close: the touch layer takes it and closes the pop-up
    };
    for (const auto& c : cases) {
        clicks = 0;
        ProbeView* pop = Open(c.pop, VIEWTYPE::Pop);
        // The opening animation has to finish first, so that the tap meets the pop-up and its mask
        // in their settled state.
        Run(0.4);
        // The tap is aimed at the view's button, beneath the pop-up layer, so the click count
        // tells whether the touch got through.
        Tap(btn);
        Run(0.4);
        EXPECT_EQ(clicks, c.clicksThrough) << c.pop;
        EXPECT_EQ(Pops() == 0, c.closes) << c.pop;
        // A pop-up closed by the touch has left the layer, so its pointer is used just when it did
        // not close. Closing the others leaves an empty layer for the next case.
        if (!c.closes) pop->Close();
        Run(0.4);
    }
}

// The mask fades out after its last pop-up has gone; while it fades it must not swallow the next tap.
TEST_F(UIManagerTest, WhileTheMaskFadesOutATapReachesWhatIsBeneath) {
    engine::Node* view = Enter("PlainView");
    engine::Node* btn = view->FindChild("Btn");
    int clicks = 0;
    view->GetComponent<ProbeView>()->BindButton(btn, [&] { ++clicks; }, ui::BtnTransition::NONE,
                                                ui::UIButtonEvent::CLICK);
    for (const char* name : {"PopA", "PopC"}) {  // touch-close, and blocker only
        clicks = 0;
        ProbeView* pop = Open(name, VIEWTYPE::Pop);
        Run(0.4);
        pop->Close();
        // 0.05 s is early in the fade of about 0.3 s, so the mask is still active and could catch
        // the tap.
        Run(0.05);
        ASSERT_TRUE(PopMask()->ActiveSelf()) << name << ": still fading";
        Tap(btn);
        EXPECT_EQ(clicks, 1) << name;
        Run(0.4);
    }
    // Closing the upper of two leaves a pop-up that still covers the button.
    ProbeView* lower = Open("PopC", VIEWTYPE::Pop);
    Run(0.4);
    ProbeView* upper = Open("PopC", VIEWTYPE::Pop);
    Run(0.4);
    upper->Close();
    Run(0.05);
    clicks = 0;
    Tap(btn);
    // The mask now serves the lower PopC, which blocks touches, so the tap must stop there even
    // though a pop-up has just closed.
    EXPECT_EQ(clicks, 0);
    lower->Close();
    Run(0.4);
}

TEST_F(UIManagerTest, EnterViewReplacesTheViewClosesPopUpsAndTipsAndDeactivatesTheTipMask) {
    // The reference turns false once its node is destroyed, which lets the test ask about the old
    // view after it has gone; a raw pointer would be left dangling.
    engine::Ref<engine::Node> old(Enter("PlainView"));
    Open("PopA", VIEWTYPE::Pop);
    Open("PopC", VIEWTYPE::Pop);
    ProbeView* tip = Open("TipA", VIEWTYPE::Tip);
    Run(0.4);
    Preload("Prefabs/Tips/TextTip");
    // A text tip joins the tip view in the same layer, so the switch of views has both kinds to
    // clear away.
    manager->ShowTextTip("hello");
    EXPECT_EQ(Tips(), 2u);
    journal.clear();

    engine::Node* next = Enter("AnimView");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name(), "AnimView");
    EXPECT_FALSE(old);
    EXPECT_EQ(manager->ViewLayer->ChildCount(), 1u);
    EXPECT_EQ(Pops(), 0u);                      // closed at once, without animation
    EXPECT_EQ(Tips(), 1u);                      // the text tip went at once; the tip view animates out
    EXPECT_EQ(manager->TipLayer->Child(1), tip->GetNode());
    // The mask is switched off at once, although the tip view is still in its layer, animating
    // out.
    EXPECT_FALSE(TipMask()->ActiveSelf());
    Run(0.31);
    EXPECT_EQ(Tips(), 0u);
}

TEST_F(UIManagerTest, EnterViewOfAnUncachedNameChangesNothingButTheLog) {
    engine::Node* view = Enter("PlainView");
    Open("PopC", VIEWTYPE::Pop);
    log.Clear();
    journal.clear();
    // Calls the manager directly because the Enter helper would preload the name first.
    EXPECT_EQ(manager->EnterView("Nope"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[Layer.enterGame] can not find game prefab:Prefabs/Views/Nope");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    // The old view and its pop-up are still there, so the missing prefab is noticed before
    // anything is closed.
    EXPECT_EQ(manager->ViewLayer->Child(0), view);
    EXPECT_EQ(Pops(), 1u);
    EXPECT_EQ(manager->LoadingCount(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIManagerTest, AViewRemovedEarlyNeverGetsItsPendingOpen) {
    Enter("AnimView");
    Run(0.1);
    Enter("PlainView");
    // One second is longer than the rest of AnimView's opening, so a pending OnOpen that had
    // survived its removal would show up in the journal.
    Run(1.0);
    EXPECT_EQ(journal, (Lines{"TopView:AnimView", "TopView:PlainView", "OnOpen:PlainView"}));
}

TEST_F(UIManagerTest, TipsStackWithoutHidingEachOtherAndTheirMaskFollowsTheTop) {
    Open("TipA", VIEWTYPE::Tip);
    Run(0.4);
    ProbeView* second = Open("TipB", VIEWTYPE::Tip);
    // The lower tip stays active under the second one, where a lower pop-up would be deactivated.
    EXPECT_TRUE(manager->TipLayer->Child(1)->ActiveSelf());
    EXPECT_TRUE(TipMask()->ActiveSelf());
    EXPECT_FALSE(TipMask()->FindChild("TouchLayer")->ActiveSelf());  // TipB closes on no touch
    for (const auto& l : journal) EXPECT_EQ(l.rfind("TopView", 0), std::string::npos) << l;
    second->Close();
    // The touch layer follows the view being closed, not the one now on top.
    EXPECT_FALSE(TipMask()->FindChild("TouchLayer")->ActiveSelf());
    EXPECT_EQ(Tips(), 1u);
}

TEST_F(UIManagerTest, TextTipShowsItsTextThenFadesAndGoes) {
    Preload("Prefabs/Tips/TextTip");
    manager->ShowTextTip("You got 100");
    manager->ShowTextTip("again");
    ASSERT_EQ(Tips(), 2u);
    // Index 1 is the older of the two tips: a second text tip is added after the first and does
    // not replace it.
    engine::Node* tip = manager->TipLayer->Child(1);
    EXPECT_EQ(tip->FindChild("Label")->GetComponent<engine::Text>()->text, "You got 100");
    // Text tips leave the tip mask off, unlike tip views.
    EXPECT_FALSE(TipMask()->ActiveSelf());
    // The tip is still at full strength at 1.5 s, partly faded at 1.75 s and gone by 2.05 s. The
    // middle check uses wide bounds, so it does not depend on the exact curve.
    Run(1.5);
    EXPECT_NEAR(Alpha(tip), 1, 0.05);
    Run(0.25);
    EXPECT_GT(Alpha(tip), 0.05f);
    EXPECT_LT(Alpha(tip), 0.95f);
    Run(0.3);
    EXPECT_EQ(Tips(), 0u);
}

TEST_F(UIManagerTest, ABarFadesToWhatItWasAskedAndIsNeverOpened) {
    Preload("Prefabs/UI/Bar");
    manager->ShowUIBar("Bar", false);
    ASSERT_EQ(manager->UILayer->ChildCount(), 1u);
    engine::Node* bar = manager->UILayer->Child(0);
    Run(0.5);
    EXPECT_FLOAT_EQ(Alpha(bar), 0);
    manager->ShowUIBar("Bar", true);  // nothing records the bar's path, so this is a second bar
    EXPECT_EQ(manager->UILayer->ChildCount(), 2u);
    // The new bar fades in while the first stays at 0, so a request for a bar of the same name
    // does not touch the one already there.
    Run(0.31);
    EXPECT_NEAR(Alpha(manager->UILayer->Child(1)), 1, 1e-4);
    EXPECT_FLOAT_EQ(Alpha(bar), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(UIManagerTest, UncachedBarsAndTipsShowNothing) {
    // Nothing is preloaded here, so both calls find no template; they log the path and place
    // nothing.
    manager->ShowUIBar("Bar", true);
    manager->ShowTextTip("x");
    EXPECT_EQ(manager->UILayer->ChildCount(), 0u);
    EXPECT_EQ(Tips(), 0u);
    EXPECT_TRUE(log.Contains("ShowUIBar: Prefabs/UI/Bar is not loaded"));
    EXPECT_TRUE(log.Contains("ShowTextTip: Prefabs/Tips/TextTip is not loaded"));
}

TEST_F(UIManagerTest, RefreshMaskIgnoresViewsBarsAndAnythingNotOnTop) {
    engine::Node* view = Enter("PlainView");
    // The view is on top of its own layer, but views have no mask, so neither mask may come on.
    manager->RefreshMask(view->GetComponent<ProbeView>(), false);
    EXPECT_FALSE(PopMask()->ActiveSelf());
    EXPECT_FALSE(TipMask()->ActiveSelf());
    ProbeView* lower = Open("PopC", VIEWTYPE::Pop);
    Open("PopB", VIEWTYPE::Pop);
    Run(0.4);
    // The transparent PopB is on top, so the mask is clear. Obeying the call for PopC beneath it
    // would raise the level towards 0.8, and the 0.4 s afterwards leaves time for that to show.
    const float level = Alpha(PopMask());
    manager->RefreshMask(lower, true);  // not the top: nothing
    Run(0.4);
    EXPECT_FLOAT_EQ(Alpha(PopMask()), level);
}

}  // namespace
