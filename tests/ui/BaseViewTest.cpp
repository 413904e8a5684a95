/*
 * Drives single views through opening, animation and closing on the fixture's UI manager, and
 * compares the shared journal with the exact order of announcements expected. A test preloads a
 * prefab, opens it, advances the clock with Run, then looks at the journal, the layer counts or
 * the node itself. Clearing the journal between steps separates what opening wrote from what
 * closing wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"

using ui::VIEWTYPE;
using ui_test::journal;
using ui_test::ProbeView;

namespace {

using Lines = std::vector<std::string>;

class BaseViewTest : public ui_test::UiTest {
protected:
    // EnterView takes its prefab from the cache, so the preload must come first. A null node is
    // passed on as a null view, which lets the caller assert on it.
    ProbeView* Enter(const std::string& name) {
        Preload("Prefabs/Views/" + name);
        engine::Node* n = manager->EnterView(name);
        return n ? n->GetComponent<ProbeView>() : nullptr;
    }
};

TEST_F(BaseViewTest, WithoutAnimationAViewOpensAndClosesWithinTheCall) {
    ProbeView* view = Enter("PlainView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(journal, (Lines{"TopView:PlainView", "OnOpen:PlainView"}));
    journal.clear();
    ProbeView* pop = Open("PopB", VIEWTYPE::Pop);
    pop->PlayClose();
    EXPECT_EQ(Pops(), 0u);
    EXPECT_EQ(journal, (Lines{"TopView:PopB", "OnOpen:PopB", "TopView:PlainView"}));
}

TEST_F(BaseViewTest, ArgumentsReachOnOpenAfterTheAnimationWhichFollowsTheTopViewAnnouncement) {
    Preload("Prefabs/Views/AnimView");
    engine::Node* n = manager->EnterView("AnimView", {int32_t{100}, std::string("x")});
    EXPECT_EQ(journal, (Lines{"TopView:AnimView"}));
    EXPECT_FLOAT_EQ(Alpha(n), 0);
    EXPECT_FLOAT_EQ(n->LocalScale().x, 0);
    // 0.29 s stops just short of the animation's end and 0.03 s more, 0.32 s in all, passes it, so
    // OnOpen has to fall between the two checks.
    Run(0.29);
    EXPECT_EQ(journal.size(), 1u);
    Run(0.03);
    EXPECT_EQ(journal, (Lines{"TopView:AnimView", "OnOpen:AnimView 100 x"}));
    EXPECT_FLOAT_EQ(Alpha(n), 1);
    EXPECT_FLOAT_EQ(n->LocalScale().x, 1);
}

TEST_F(BaseViewTest, TipsAndBarsAnnounceNothingOpeningOrClosing) {
    ProbeView* tip = Open("TipB", VIEWTYPE::Tip);
    Preload("Prefabs/UI/Bar");
    manager->ShowUIBar("Bar", true);
    Run(0.5);
    EXPECT_EQ(journal, (Lines{"OnOpen:TipB"}));  // a bar is not opened at all
    tip->Close();
    // rfind with position 0 can match only at the start of the line, so npos means the line does
    // not begin with TopView. The journal was not cleared, so lines from opening are checked too.
    for (const auto& l : journal) EXPECT_EQ(l.rfind("TopView", 0), std::string::npos) << l;
}

TEST_F(BaseViewTest, ClosingAnnouncesWhatIsNowOnTop) {
    ProbeView* first = Open("PopB", VIEWTYPE::Pop);
    journal.clear();
    first->Close();  // the view layer is empty: nothing to announce
    EXPECT_TRUE(journal.empty());

    Enter("PlainView");
    ProbeView* lower = Open("PopC", VIEWTYPE::Pop);
    ProbeView* upper = Open("PopB", VIEWTYPE::Pop);
    journal.clear();
    upper->Close();
    EXPECT_EQ(journal, (Lines{"TopView:PopC"}));
    journal.clear();
    lower->Close();
    EXPECT_EQ(journal, (Lines{"TopView:PlainView"}));
}

TEST_F(BaseViewTest, PlayCloseDuringTheOpeningAnimationClosesWithoutOnOpen) {
    ProbeView* pop = Open("PopA", VIEWTYPE::Pop);
    Run(0.1);
    pop->PlayClose();
    Run(0.31);
    EXPECT_EQ(Pops(), 0u);
    // The extra second gives the interrupted opening time to deliver a late OnOpen, which the loop
    // below would then find.
    Run(1.0);
    for (const auto& l : journal) EXPECT_NE(l, "OnOpen:PopA");
}

TEST_F(BaseViewTest, PlayCloseAgainRestartsTheCloseFromWhereItStandsAndClosesOnce) {
    Enter("PlainView");
    ProbeView* pop = Open("PopA", VIEWTYPE::Pop);
    Run(0.4);
    journal.clear();
    pop->PlayClose();
    Run(0.2);
    const float midScale = pop->GetNode()->LocalScale().x;
    EXPECT_GT(midScale, 0);
    EXPECT_LT(midScale, 1);
    pop->PlayClose();
    Run(0.02);
    EXPECT_LE(pop->GetNode()->LocalScale().x, midScale);  // no jump back to full size
    // This is 0.27 s after the second call but 0.47 s after the first, so a close still timed from
    // the first call would already have removed the pop-up. The next 0.05 s brings the second call
    // to 0.32 s.
    Run(0.25);
    EXPECT_EQ(Pops(), 1u) << "closes AnimTime after the last call, not the first";
    Run(0.05);
    EXPECT_EQ(Pops(), 0u);
    Run(1.0);
    EXPECT_EQ(journal, (Lines{"TopView:PlainView"}));
}

TEST_F(BaseViewTest, MainCatchesTouchesWithAClearImageUnlessItHasOne) {
    ProbeView* a = Open("PopA", VIEWTYPE::Pop);
    auto* added = a->Main->GetComponent<engine::Image>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->color, (engine::Color{0, 0, 0, 0}));
    EXPECT_TRUE(added->raycastTarget);
    ProbeView* b = Open("PopB", VIEWTYPE::Pop);
    // PopB brings its own red image; a count of one shows that no clear image was added beside it.
    EXPECT_EQ(b->Main->GetComponents<engine::Image>().size(), 1u);
    EXPECT_EQ(b->Main->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(BaseViewTest, ViewsAndAutoAlignedViewsFillTheirLayer) {
    engine::Node* view = Enter("PlainView")->GetNode();
    engine::Node* tip = Open("TipB", VIEWTYPE::Tip)->GetNode();  // isAutoAlign
    for (engine::Node* n : {view, tip}) {
        auto* rect = n->GetComponent<engine::LayoutRect>();
        EXPECT_EQ(rect->anchorMin, (engine::Vec2{0, 0})) << n->Name();
        EXPECT_EQ(rect->anchorMax, (engine::Vec2{1, 1})) << n->Name();
        EXPECT_EQ(rect->size, (engine::Vec2{0, 0})) << n->Name();
        EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{0, 0})) << n->Name();
        // With anchors at opposite corners, a size of zero adds nothing to the parent's extent, so
        // the resolved size is the whole 1920 by 1080 layer.
        EXPECT_EQ(rect->Size(), (engine::Vec2{1920, 1080})) << n->Name();
    }
}

}  // namespace
