/*
 * Checks how a LayoutRect turns anchors, pivot, size and anchored position into a node's size and
 * local position, and how a UIScaler sizes and scales a canvas root. The tests build a small tree
 * in the current scene of a test engine, set the layout through setters or plain fields, and
 * compare the results with numbers worked out by hand. A child's numbers come from its parent's
 * rect, so the parent is given its size and pivot first. Rects attached without creation get their
 * place only when RunCreation is called on the node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/UIScaler.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Compares within a thousandth of a unit, because the expected values come out of float
// arithmetic. The text in `what` tells which case of a table failed.
void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The test framework builds a new fixture for each test, so a test starts with its own engine and
// scene.
class LayoutTest : public ::testing::Test {
protected:
    // A parent rect of the given size and pivot, at the scene origin.
    Node* Parent(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        // Size and pivot are written as plain fields, which is enough here because the parent has
        // no children yet that would have to follow.
        Node* p = engine->CurrentScene().CreateRoot("parent");
        auto* r = p->AddComponent<LayoutRect>();
        r->size = size;
        r->pivot = pivot;
        return p;
    }
    TestEngine engine;
};

TEST_F(LayoutTest, StretchedAnchorsFillTheParentForAnyParentPivot) {
    struct Case {
        const char* name;
        Vec2 parentPivot;
        Vec2 childPivot;
        Vec2 expectedLocal;  // the child's pivot point sits where the parent's rect has the same relative point
    };
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
        {"parent pivot lower left", {0, 0}, {0.5f, 0.5f}, {400, 300}},
        {"child pivot upper right", {0.5f, 0.5f}, {1, 1}, {400, 300}},
        {"parent upper right, child lower left", {1, 1}, {0, 0}, {-800, -600}},
    };
    // Worked example for the last case: with its pivot at the upper right, the parent's rect runs
    // from -800 to 0 and from -600 to 0. The child's pivot is its own lower left corner, which
    // must lie on the parent's lower left corner, so the local position is (-800, -600).
    for (const auto& c : cases) {
        Node* parent = Parent({800, 600}, c.parentPivot);
        Node* child = parent->AddChild("child");
        auto* r = child->AddComponent<LayoutRect>();
        r->pivot = c.childPivot;
        // A stray position to start from: x and y must be replaced by the layout, while the 7 in z
        // must survive it.
        child->SetLocalPosition({123, -45, 7});
        r->SetAnchors({0, 0}, {1, 1});
        // With stretched anchors `size` is added to the span between the anchors, so zero means
        // exactly as large as the parent.
        r->size = {0, 0};
        r->SetAnchoredPosition({0, 0});

        ExpectVec(r->Size(), {800, 600}, c.name);
        const Vec3 lp = child->LocalPosition();
        ExpectVec({lp.x, lp.y}, c.expectedLocal, c.name);
        EXPECT_FLOAT_EQ(lp.z, 7) << c.name << ": z is not the layout's";
        // The child's rect, seen from the parent, covers the parent's rect exactly.
        const Rect pr = parent->GetComponent<LayoutRect>()->LocalRect();
        // LocalRect is measured from the node's own pivot point. Adding the child's local position
        // brings its corner into the parent's space, where the two rects can be compared.
        const Rect cr = r->LocalRect();
        ExpectVec({cr.x + lp.x, cr.y + lp.y}, {pr.x, pr.y}, c.name);
        ExpectVec({cr.w, cr.h}, {pr.w, pr.h}, c.name);
        Node::Destroy(parent, true);
    }
}

TEST_F(LayoutTest, AnchoredPositionAndLocalPositionConvertBothWays) {
    struct Case {
        const char* name;
        bool parentHasRect;
        Vec2 parentPivot;
        Vec2 anchorMin, anchorMax, pivot;
        Vec2 anchored;
        Vec2 local;
    };
    // Parent rect 1000 x 500.
    const std::vector<Case> cases = {
        {"centre anchors", true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {10, 20}},
        {"upper-left corner", true, {0.5f, 0.5f}, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {-480, 220}},
        {"parent pivot lower left", true, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 250}},
        {"right edge, own pivot ignored", true, {0.5f, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {-50, 0}, {450, 0}},
        {"horizontal stretch uses the pivot",
         true,
         {0.5f, 0.5f},
         {0, 0.5f},
         {1, 0.5f},
         {0.25f, 0.5f},
         {5, 5},
         {-245, 5}},
        {"parent without a rect", false, {0.5f, 0.5f}, {1, 1}, {1, 1}, {0, 0}, {30, 40}, {30, 40}},
    };
    // Upper-left case: the parent spans -500 to 500 and -250 to 250, so the anchor is at (-500,
    // 250) and adding (20, -30) gives (-480, 220). Horizontal stretch: the anchors span x from
    // -500 to 500, the pivot of 0.25 picks -250 in that span, and adding 5 gives -245.
    for (const auto& c : cases) {
        Node* parent = engine->CurrentScene().CreateRoot("parent");
        // Without a rect on the parent there is nothing to anchor to, so the anchored and the
        // local position are the same, even with anchors at (1, 1).
        if (c.parentHasRect) {
            auto* pr = parent->AddComponent<LayoutRect>();
            pr->size = {1000, 500};
            pr->pivot = c.parentPivot;
        }
        Node* child = parent->AddChild("child");
        auto* r = child->AddComponent<LayoutRect>();
        // Anchors and pivot have to be in place before the position is set, since the conversion
        // to a local position depends on them.
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;

        r->SetAnchoredPosition(c.anchored);
        const Vec3 lp = child->LocalPosition();
        ExpectVec({lp.x, lp.y}, c.local, std::string(c.name) + ": set anchored");

        // Writes the expected local position directly, so that reading back is tested apart from
        // the result of the setter above.
        child->SetLocalPosition({c.local.x, c.local.y, 0});
        ExpectVec(r->AnchoredPosition(), c.anchored, std::string(c.name) + ": read back");
        Node::Destroy(parent, true);
    }
}

TEST_F(LayoutTest, SetSizeWithStretchedAnchorsKeepsFollowingTheParent) {
    Node* parent = Parent({1000, 500});
    auto* r = parent->AddChild("child")->AddComponent<LayoutRect>();
    r->SetAnchors({0, 0}, {1, 1});

    // SetSize takes the wanted final size and stores the difference from the anchor span: 800 -
    // 1000 = -200 and 400 - 500 = -100. The difference is what lets the child follow: at a parent
    // size of 1200 x 600 it gives 1000 x 500.
    r->SetSize({800, 400});
    ExpectVec(r->Size(), {800, 400}, "actual size");
    ExpectVec(r->size, {-200, -100}, "size delta");

    // A margin of 100 x 50 on each side stays when the parent grows.
    parent->GetComponent<LayoutRect>()->SetSize({1200, 600});
    ExpectVec(r->Size(), {1000, 500}, "after the parent grew");

    // Point anchors: the size is the delta itself.
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSize({40, 30});
    ExpectVec(r->size, {40, 30}, "point anchors");
}

TEST_F(LayoutTest, SetAnchorsAndSetPivotKeepTheAnchoredPosition) {
    Node* parent = Parent({1000, 500});
    Node* child = parent->AddChild("child");
    auto* r = child->AddComponent<LayoutRect>();
    r->SetAnchoredPosition({15, 25});

    r->SetAnchors({1, 1}, {1, 1});
    ExpectVec(r->AnchoredPosition(), {15, 25}, "after SetAnchors");
    // The anchor moved to the parent's upper right corner at (500, 250), and the kept offset of
    // (15, 25) is added to it.
    ExpectVec({child->LocalPosition().x, child->LocalPosition().y}, {515, 275}, "moved with the anchors");

    r->SetAnchors({0, 0}, {1, 1});
    // Between stretched anchors the pivot decides which point the offset is measured from, so
    // keeping the anchored position here means that the node itself moves.
    r->SetPivot({0, 0});
    ExpectVec(r->AnchoredPosition(), {15, 25}, "after SetPivot");
}

TEST_F(LayoutTest, TemplateAnchoredPositionIsAppliedAgainstTheAttachedParent) {
    Node* parent = Parent({1000, 500});
    Node* child = parent->AddChild("child");
    auto r = std::make_unique<LayoutRect>();
    r->anchorMin = r->anchorMax = {1, 1};
    r->pivot = {1, 1};
    // The rect belongs to no node yet, so there is no parent to convert against. The value is held
    // until creation runs.
    r->SetTemplateAnchoredPosition({-20, -10});
    LayoutRect* rect = static_cast<LayoutRect*>(child->AttachComponent(std::move(r), false));
    // Creation must replace x and y with the anchored place, 500 - 20 = 480 and 250 - 10 = 240,
    // and leave the z of 3 alone.
    child->SetLocalPosition({1, 2, 3});

    child->RunCreation();

    ExpectVec(rect->AnchoredPosition(), {-20, -10}, "anchored");
    EXPECT_EQ(child->LocalPosition(), (Vec3{480, 240, 3}));
    // Applied once: later moves (tweens) are not undone by anything.
    child->SetLocalPosition({0, 0, 0});
    child->RunCreation();
    EXPECT_EQ(child->LocalPosition(), (Vec3{0, 0, 0}));
}

TEST_F(LayoutTest, UIScalerSizesTheCanvasRootAndFitsItIntoTheDisplayCanvas) {
    struct Case {
        const char* name;
        Vec2 reference;
        float scale;
    };
    const std::vector<Case> cases = {
        {"default", {1920, 1080}, 1},
        {"twice as large", {3840, 2160}, 0.5f},
        {"portrait fits the height", {1080, 2160}, 0.5f},
    };
    // The scale is the smaller of the two ratios of display to reference, so the whole canvas
    // fits. In the portrait case 1920 / 1080 is about 1.78 and 1080 / 2160 is 0.5, so 0.5 wins.
    for (const auto& c : cases) {
        Node* canvas = engine->CurrentScene().CreateRoot("Canvas");
        auto s = std::make_unique<UIScaler>();
        s->referenceResolution = c.reference;
        canvas->AttachComponent(std::move(s), false);
        auto* stretched = canvas->AddChild("view")->AddComponent<LayoutRect>();
        stretched->SetAnchors({0, 0}, {1, 1});
        stretched->size = {0, 0};
        canvas->RunCreation();

        // The root keeps the reference size in its own units, and only its scale does the fitting.
        // Children are therefore laid out in reference units.
        ExpectVec(LayoutRect::SizeOf(canvas), c.reference, c.name);
        ExpectVec(stretched->Size(), c.reference, c.name);
        EXPECT_FLOAT_EQ(canvas->LocalScale().x, c.scale) << c.name;
        EXPECT_FLOAT_EQ(canvas->LocalScale().y, c.scale) << c.name;
        Node::Destroy(canvas, true);
    }
}

TEST_F(LayoutTest, UIScalerRejectsAReferenceResolutionWithoutArea) {
    Node* canvas = engine->CurrentScene().CreateRoot("Canvas");
    auto* s = canvas->AddComponent<UIScaler>();
    // Capturing starts after the scaler is added, so the one line expected below can only come
    // from the setter.
    LogCapture log;
    s->SetReferenceResolution({0, 1080});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    // The warning has to carry the node's name, so that the canvas at fault can be found in a
    // scene.
    EXPECT_NE(log.Lines()[0].text.find("Canvas"), std::string::npos);
    ExpectVec(s->referenceResolution, {1920, 1080}, "old resolution kept");
    ExpectVec(LayoutRect::SizeOf(canvas), {1920, 1080}, "canvas kept");
    EXPECT_FLOAT_EQ(canvas->LocalScale().x, 1);
}

}  // namespace
