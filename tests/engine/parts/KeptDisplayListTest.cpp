#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/parts/Draw.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "support/DisplayListDiff.hpp"

using namespace engine;

namespace {

// A small tree with every kind of part; no engine, so only the builders under test see it.
//   root (rect 400 x 300)
//     bg                       image
//     group (opacity)
//       a                      image, text
//         a1                   image
//       b                      image
//     board (static)
//       cell0, cell1           images
//     line                     two points
//     top                      image
struct Tree {
    Scene scene{"kept"};
    Node* root = scene.CreateRoot("root");
    Node* bg = root->AddChild("bg");
    Node* group = root->AddChild("group");
    Node* a = group->AddChild("a");
    Node* a1 = a->AddChild("a1");
    Node* b = group->AddChild("b");
    Node* board = root->AddChild("board");
    Node* cell0 = board->AddChild("cell0");
    Node* cell1 = board->AddChild("cell1");
    Node* line = root->AddChild("line");
    Node* top = root->AddChild("top");

    Tree() {
        root->AddComponent<LayoutRect>()->size = {400, 300};
        for (Node* n : {bg, a, a1, b, cell0, cell1, top}) n->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
        a->AddComponent<Text>()->text = "seven";
        group->AddComponent<GroupOpacity>();
        board->AddComponent<StaticCache>();
        cell1->SetLocalPosition({10, 0, 0});
        auto* l = line->AddComponent<LineRenderer>();
        l->positions = std::vector<Vec3>{{0, 0, 0}, {5, 5, 0}};
    }
    Image* ImageOf(Node* n) { return n->GetComponent<Image>(); }
};

struct Step {
    std::function<void(Tree&)> change;
    bool whole = false;      // the change needs a whole build
    size_t mostVisited = 0;  // nodes the kept build may look at (when not whole)
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class KeptDisplayListTest : public ::testing::TestWithParam<Case> {};

// After each change the kept list is what a whole build makes, and it looked at no more than the change needs.
TEST_P(KeptDisplayListTest, AfterEachChangeHoldsWhatAWholeBuildMakes) {
    Tree t;
    DisplayListBuilder builder;
    DisplayList kept, whole;
    builder.Build(t.scene, kept);
    ASSERT_TRUE(builder.LastWasWhole());
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        step.change(t);
        builder.Build(t.scene, kept);
        BuildDisplayList(t.scene, whole);
        EXPECT_EQ(testing_support::DisplayListDiff(kept, whole), "");
        EXPECT_EQ(builder.LastWasWhole(), step.whole);
        if (!step.whole) {
            EXPECT_LE(builder.LastVisited(), step.mostVisited);
        }
        // And a frame with nothing new looks at nothing.
        builder.Build(t.scene, kept);
        EXPECT_EQ(builder.LastVisited(), 0u);
        EXPECT_EQ(testing_support::DisplayListDiff(kept, whole), "");
    }
}

const Case Cases[] = {
    {"LeafColour",
     {{[](Tree& t) {
           t.ImageOf(t.a1)->color = {1, 0, 0, 1};
       },
       false, 4}}},
    {"SameValueIsNoChange",
     {{[](Tree& t) {
           t.ImageOf(t.a1)->color = {0.5f, 0.5f, 0.5f, 1};
       },
       false, 0}}},
    {"ColourChannelInPlace", {{[](Tree& t) { t.ImageOf(t.b)->color.Edit().a = 0.25f; }, false, 3}}},
    {"Text", {{[](Tree& t) { t.a->GetComponent<Text>()->text = "eight"; }, false, 3}}},
    {"ParentMovesItsSubtree",
     {{[](Tree& t) {
           t.group->SetLocalPosition({3, 4, 0});
       },
       false, 5}}},
    // A move alone keeps the subtree's items and gives them new transforms: lines (drawn in world space) keep theirs,
    // a static run's cache root moves with them, and a child hidden meanwhile shows where its parent went.
    {"MovesAlone",
     {{[](Tree& t) { t.root->SetLocalPosition({7, -3, 0}); }, false, 12},
      {[](Tree& t) { t.a1->SetActive(false); }, false, 4},
      {[](Tree& t) {
           t.group->SetLocalRotation(15);
           t.board->SetLocalScale({2, 1, 1});
       },
       false, 8},
      {[](Tree& t) { t.a1->SetActive(true); }, false, 4},
      {[](Tree& t) {
           t.group->SetLocalPosition({1, 1, 0});
           t.group->SetLocalPosition({0, 0, 0});  // and back within the frame
       },
       false, 5},
      {[](Tree& t) {
           t.a->SetLocalPosition({2, 2, 0});
           t.ImageOf(t.a)->color = {0, 0, 0, 1};  // moved and changed
       },
       false, 5}}},
    {"TurnAndScale",
     {{[](Tree& t) { t.a->SetLocalRotation(30); }, false, 4},
      {[](Tree& t) {
           t.a->SetLocalScale({2, 2, 1});
       },
       false, 4}}},
    {"HiddenThenShown",
     {{[](Tree& t) { t.group->SetActive(false); }, false, 5},
      {[](Tree& t) {
           t.ImageOf(t.a1)->color = {0, 1, 0, 1};
       },
       false, 5},  // changed while hidden
      {[](Tree& t) { t.group->SetActive(true); }, false, 5}}},
    {"FadedOutAndBack",
     {{[](Tree& t) { t.group->GetComponent<GroupOpacity>()->alpha = 0; }, false, 5},
      {[](Tree& t) { t.group->GetComponent<GroupOpacity>()->alpha = 0.5f; }, false, 5}}},
    {"ParentLayoutSize",
     {{[](Tree& t) {
           t.root->GetComponent<LayoutRect>()->size = {800, 600};
       },
       false, 12}}},
    {"ChildAddedInTheMiddle",
     {{[](Tree& t) { t.group->AddChild("c")->AddComponent<Image>(); }, false, 3},
      {[](Tree& t) { t.group->Child(2)->SetSiblingIndex(0); }, false, 3}}},
    {"ChildDestroyedDetached", {{[](Tree& t) { Node::Destroy(t.a, true); }, false, 3}}},
    {"ChildDestroyedInPlace", {{[](Tree& t) { Node::Destroy(t.a); }, false, 3}}},
    {"Reordered",
     {{[](Tree& t) { t.b->SetSiblingIndex(0); }, false, 4}, {[](Tree& t) { t.top->SetSiblingIndex(0); }, false, 3}}},
    {"MovedForwardAndBack",
     {{[](Tree& t) { t.a1->SetParent(t.top); }, false, 5}, {[](Tree& t) { t.a1->SetParent(t.bg); }, false, 5}}},
    {"MovedUpAndDown",
     {{[](Tree& t) { t.a1->SetParent(t.group); }, false, 4}, {[](Tree& t) { t.a1->SetParent(t.b); }, false, 4}}},
    {"StaticRunChangesAndEmpties",
     {{[](Tree& t) {
           t.ImageOf(t.cell0)->color = {0, 0, 1, 1};
       },
       false, 3},
      {[](Tree& t) {
           t.cell0->SetActive(false);
           t.cell1->SetActive(false);
       },
       false, 4},
      {[](Tree& t) { t.cell1->SetActive(true); }, false, 3},
      {[](Tree& t) {
           t.board->SetLocalPosition({0, 20, 0});
       },
       false, 4}}},
    {"LinePointAndPartAttached",
     {{[](Tree& t) {
           t.line->GetComponent<LineRenderer>()->SetPosition(1, {9, 9, 0});
       },
       false, 2},
      {[](Tree& t) { t.line->AddComponent<Image>(); }, false, 2}}},
    // Several counts change in one frame: what lies between them moves by the sum so far, in either direction.
    {"GrowthAndShrinkInOneFrame",
     {{[](Tree& t) {
           t.bg->AddComponent<Text>()->text = "more";  // grows by two at the front
           t.bg->AddComponent<LineRenderer>()->positions = std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}};
           t.cell1->AddComponent<Text>()->text = "one";  // and by one more further on
       },
       false, 8},
      {[](Tree& t) {
           t.bg->GetComponent<LineRenderer>()->positions = std::vector<Vec3>{};  // shrinks at the front
           t.b->SetActive(false);                                              // shrinks further on
       },
       false, 8},
      {[](Tree& t) {
           t.bg->GetComponent<Text>()->text = "";  // shrinks at the front
           t.top->AddComponent<Image>();           // grows at the end
       },
       false, 8},
      {[](Tree& t) {
           t.a1->SetActive(false);                            // shrinks
           t.cell0->AddComponent<Text>()->text = "zero";      // grows inside the static run
           t.line->GetComponent<LineRenderer>()->positions = std::vector<Vec3>{};  // shrinks
           t.top->AddComponent<Image>();                      // grows
           t.b->SetActive(true);                              // grows
       },
       false, 14}}},
    {"NewRootIsAWholeBuild", {{[](Tree& t) { t.scene.CreateRoot("overlay")->AddComponent<Image>(); }, true}}},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeptDisplayListTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(KeptDisplayList, AnotherListOrAnotherBuilderOnTheSameTreeStartsWhole) {
    Tree t;
    DisplayListBuilder first, second;
    DisplayList one, two, whole;
    first.Build(t.scene, one);
    first.Build(t.scene, two);  // another list
    EXPECT_TRUE(first.LastWasWhole());
    second.Build(t.scene, one);  // rewrote every node's memory of the last build
    t.ImageOf(t.b)->color = {0, 0, 0, 1};
    first.Build(t.scene, two);
    EXPECT_TRUE(first.LastWasWhole());
    BuildDisplayList(t.scene, whole);
    EXPECT_EQ(testing_support::DisplayListDiff(two, whole), "");
}

// A drawn value changed without telling its node is found by the check, logged, and drawn right anyway.
TEST(KeptDisplayList, TheCheckFindsAValueChangedBehindItsNodesBack) {
    Tree t;
    DisplayListBuilder builder;
    builder.SetChecking(true);
    DisplayList kept, whole;
    builder.Build(t.scene, kept);
    const uint64_t before = DisplayListBuilder::Mismatches();
    LogCapture log;
    const_cast<Color&>(t.ImageOf(t.b)->color.Get()) = {1, 1, 0, 1};
    builder.Build(t.scene, kept);
    BuildDisplayList(t.scene, whole);
    EXPECT_EQ(testing_support::DisplayListDiff(kept, whole), "");
    EXPECT_EQ(DisplayListBuilder::Mismatches(), before + 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Display list out of date at item 4 of 9 (node \"b\")"), std::string::npos)
        << log.Lines()[0].text;
    builder.Build(t.scene, kept);  // started again from the tree
    EXPECT_TRUE(builder.LastWasWhole());
}

}  // namespace
