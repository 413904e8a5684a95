/*
 * Checks which node a point on the canvas hits and which events its handlers then hear. Down,
 * Move, Up and Tap put events in the engine's queue and a frame delivers them, so tests queue, run
 * a frame and compare a journal written by the probes; HitTest answers at once and needs no frame.
 * Two randomised tests compare HitTest with the drawing order of the display list, and a table of
 * tree changes looks for stale answers after an earlier touch. The last test maps window pixels to
 * canvas positions without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/parts/Draw.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/input/Pointer.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Leads to the running test's log and is null outside SetUp and TearDown, when probes stay silent.
std::vector<std::string>* journal = nullptr;

// Notes events under a tag of its own instead of the node's name, so that two probes on one node
// can be told apart, as with "A" and "A2".
class Probe : public Component, public PointerHandler {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    // Optional reactions, run after the event has been noted. The journal therefore shows the
    // event even when the reaction destroys or hides the node.
    std::function<void()> onUp, onDown;

    void OnPointerDown() override {
        Note("down");
        if (onDown) onDown();
    }
    void OnPointerUp() override {
        Note("up");
        if (onUp) onUp();
    }
    void OnPointerClick() override { Note("click"); }
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerExit() override { Note("exit"); }
    void OnPointerMove() override { Note("move"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

// A canvas with two buttons side by side, A on the left and B on the right, over a background.
class PointerTest : public ::testing::Test {
protected:
    // Canvas positions have their origin in the centre with y pointing up. Buttons are 200 x 100
    // around their position, so A covers x from -400 to -200 and B from 200 to 400, both with y
    // from -50 to 50.
    void SetUp() override {
        journal = &log;
        canvas = engine->CurrentScene().CreateRoot("Canvas");
        // The canvas has a rectangle but no Image, so a point beside the buttons hits nothing.
        canvas->AddComponent<LayoutRect>()->size = {1920, 1080};
        a = Button(canvas, "A", {-300, 0});
        b = Button(canvas, "B", {300, 0});
    }
    void TearDown() override { journal = nullptr; }

    // The three components play separate parts: LayoutRect gives the extent, Image makes the node
    // a touch target and Probe hears the events. The tag equals the node's name.
    static Node* Button(Node* parent, const std::string& name, Vec3 pos, Vec2 size = {200, 100}) {
        Node* n = parent->AddChild(name);
        n->SetLocalPosition(pos);
        n->AddComponent<LayoutRect>()->size = size;
        n->AddComponent<Image>();
        n->AddComponent<Probe>(name);
        return n;
    }
    PointerInput& Input() { return engine->Pointer(); }
    // Delivers the queued events and frees nodes that were destroyed.
    void Frame() { engine->Tick(1.0f / 60); }

    // Must stay above engine, so that it is destroyed later than the probes that write to it.
    std::vector<std::string> log;
    TestEngine engine;
    Node* canvas = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

// Each sequence is written out in full, including enter and exit: the pointer counts as being over
// a node only while it is pressed, so enter comes just before down and exit closes the sequence.
TEST_F(PointerTest, SequencesOfDownMoveAndUp) {
    struct Step {
        char op;     // 'd'own, 'u'p, 'm'ove
        char where;  // 'A', 'B', or '-' for empty space
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // An Up first carries the pointer to its position and then releases. Pressing A and releasing
    // over B thus gives A:exit and B:enter before A:up; the node that was pressed hears the up,
    // and the click is dropped because the pointer has left it. After a press on empty space, A
    // hears enter, move and exit but neither up nor click, since it was not the node pressed.
    const std::vector<Case> cases = {
        {"tap", {{'d', 'A'}, {'u', 'A'}}, {"A:enter", "A:down", "A:up", "A:click", "A:exit"}},
        {"released elsewhere: up but no click",
         {{'d', 'A'}, {'u', 'B'}},
         {"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}},
        {"released over empty space", {{'d', 'A'}, {'u', '-'}}, {"A:enter", "A:down", "A:exit", "A:up"}},
        {"moved out and back before the release",
         {{'d', 'A'}, {'m', '-'}, {'m', 'A'}, {'m', 'A'}, {'u', 'A'}},
         {"A:enter", "A:down", "A:exit", "A:enter", "A:move", "A:move", "A:up", "A:click", "A:exit"}},
        {"moves without a press notify nobody", {{'m', 'A'}, {'m', 'B'}, {'u', 'A'}}, {}},
        {"a press on empty space gives nothing", {{'d', '-'}, {'m', 'A'}, {'u', 'A'}}, {"A:enter", "A:move", "A:exit"}},
        {"a second down without an up releases the first press",
         {{'d', 'A'}, {'d', 'B'}, {'u', 'B'}},
         {"A:enter", "A:down", "A:exit", "A:up", "B:enter", "B:down", "B:up", "B:click", "B:exit"}},
    };
    for (const auto& c : cases) {
        log.clear();
        for (const Step& s : c.steps) {
            // Empty space is (0, 400), between the buttons and far above their upper edge at y 50.
            const Vec2 p = s.where == 'A' ? CanvasPositionOf(a) : s.where == 'B' ? CanvasPositionOf(b) : Vec2{0, 400};
            if (s.op == 'd') Input().Down(p);
            if (s.op == 'u') Input().Up(p);
            if (s.op == 'm') Input().Move(p);
            Frame();  // one event per frame, as a person would give them
        }
        EXPECT_EQ(log, c.expected) << c.name;
        // The cases share one engine, so a press left over here would spoil the next case.
        EXPECT_EQ(Input().Pressed(), nullptr) << c.name;
    }
}

// Both taps are complete before the frame starts, and the second must not be mixed into the first:
// A hears its exit before B hears its enter.
TEST_F(PointerTest, EventsQueuedInOneFrameAreDeliveredInOrder) {
    Tap(a);
    Tap(b);
    EXPECT_TRUE(log.empty()) << "nothing is delivered before the frame";
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit", "B:enter", "B:down",
                                             "B:up", "B:click", "B:exit"}));
}

TEST_F(PointerTest, TheTopmostTargetWins) {
    // C is drawn over A (a later sibling), D is A's own child.
    Node* c = Button(canvas, "C", {-250, 0});
    // C covers x from -350 to -150. At -280 both buttons lie under the point and the later sibling
    // wins; -380 is left of C and still inside A.
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {-280, 0}), c);
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {-380, 0}), a) << "only where C does not cover A";

    Node* d = Button(a, "D", {0, 0}, {50, 50});
    // C also covers A's centre at -300, so it has to be hidden before D can be seen to win over
    // its parent.
    c->SetActive(false);
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), CanvasPositionOf(a)), d);
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {0, 400}), nullptr);
}

// Each case lays "Top" exactly over A, alters it and taps that spot. Either Top still takes the
// touch or it falls through to A.
TEST_F(PointerTest, WhatCountsAsATouchTarget) {
    struct Case {
        const char* name;
        std::function<void(Node* top)> change;
        const char* receiver;  // who gets the click at the top button's position
    };
    const std::vector<Case> cases = {
        {"group opacity 0 still receives touches", [](Node* top) { top->AddComponent<GroupOpacity>()->alpha = 0; },
         "Top"},
        {"a fully transparent image still receives touches",
         [](Node* top) {
             top->GetComponent<Image>()->color = {0, 0, 0, 0};
         },
         "Top"},
        {"an inactive node receives none", [](Node* top) { top->SetActive(false); }, "A"},
        {"a node being destroyed receives none", [](Node* top) { Node::Destroy(top); }, "A"},
        {"an image that does not intercept passes the touch on",
         [](Node* top) { top->GetComponent<Image>()->raycastTarget = false; }, "A"},
        // A pop-up starts its opening animation at scale 0: it covers nothing yet, neither do its children.
        {"a node scaled to nothing receives none, nor its children",
         [](Node* top) {
             // A scale of 0 has no inverse to carry the tap at (-300, 0) into the node's own
             // space, so neither Top nor Child may claim it, although both now have their origin
             // elsewhere.
             top->SetLocalPosition({0, 0, 0});
             top->SetLocalScale({0, 0, 0});
             Button(top, "Child", {0, 0});
         },
         "A"},
        {"a node flattened on one axis receives none", [](Node* top) { top->SetLocalScale({1, 0, 1}); }, "A"},
    };
    for (const auto& c : cases) {
        Node* top = Button(canvas, "Top", {-300, 0});
        const Ref<Node> held = top;  // a node destroyed by the change is freed by the frame
        c.change(top);
        log.clear();
        // The tap goes by position, not by node: it lands at A's centre, where Top is asked first.
        Tap(a);
        Frame();
        const std::string click = std::string(c.receiver) + ":click";
        // The first check finds the expected receiver and the second allows a single click in
        // total; together they show that nobody else got one.
        EXPECT_NE(std::find(log.begin(), log.end(), click), log.end()) << c.name;
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.ends_with(":click"); }), 1)
            << c.name;
        // In the destroy case the frame has already freed the node, so the reference gives null
        // where the raw pointer would dangle. Otherwise Top is removed here, as it would cover A
        // in the next case.
        if (Node* left = held.GetEvenIfDestroying()) Node::Destroy(left, true);
        Frame();
    }
}

// The search climbs from the node hit and ends at the first one with handlers. Both probes on A
// hear each event in the order they were attached, and the canvas above hears nothing.
TEST_F(PointerTest, EventsGoToTheFirstNodeWithHandlersOnTheWayUp) {
    // An icon without handlers inside A; A carries a second handler; the canvas has one too.
    Node* icon = a->AddChild("icon");
    icon->AddComponent<LayoutRect>()->size = {40, 40};
    icon->AddComponent<Image>();
    a->AddComponent<Probe>("A2");
    canvas->AddComponent<Probe>("Canvas");

    Tap(icon);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A2:enter", "A:down", "A2:down", "A:up", "A2:up", "A:click",
                                             "A2:click", "A:exit", "A2:exit"}));
}

// The release over B gives B an enter and an exit, because the pointer did get there, but no up or
// click, because the press began on A. A hears nothing more, not even an exit.
TEST_F(PointerTest, ANodeDestroyedBetweenDownAndUpGetsNothing) {
    Input().Down(CanvasPositionOf(a));
    Frame();
    Node::Destroy(a, true);
    Input().Up(CanvasPositionOf(b));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "B:enter", "B:exit"}));
}

// The node is destroyed while its own handler is still running. After that, both the click and the
// closing exit must stay away.
TEST_F(PointerTest, AnUpHandlerThatDestroysItsNodeSuppressesTheClick) {
    a->GetComponent<Probe>()->onUp = [this] { Node::Destroy(a); };
    Tap(a);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up"}));
}

// A handler may queue input while the queue is being delivered. If such taps ran in the same
// frame, a handler that taps its own node would keep that frame going for ever.
TEST_F(PointerTest, TapsQueuedByAHandlerWaitForTheNextFrame) {
    a->GetComponent<Probe>()->onDown = [this] { Tap(b); };
    Tap(a);
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:click"), 0);
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:click"), 1);
}

TEST_F(PointerTest, ATargetOrRectangleAttachedLaterIsHitFromThenOn) {
    Node* late = canvas->AddChild("late");
    late->SetLocalPosition({0, 300, 0});
    late->AddComponent<Probe>("late");
    // Asking once before the Image exists also matters for the next check, which must not be
    // answered from what was found here.
    EXPECT_NE(Input().HitTest(engine->CurrentScene(), {0, 300}), late) << "no image to be hit yet";

    late->AddComponent<Image>();
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {0, 300}), late);
    EXPECT_NE(Input().HitTest(engine->CurrentScene(), {0, 400}), late) << "the default rectangle is 100 wide";

    // The new rectangle reaches from y 100 to y 500, so the point that was just missed now lies
    // inside.
    late->AddComponent<LayoutRect>()->size = {400, 400};
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {0, 400}), late);
}

TEST_F(PointerTest, HitTestingFollowsRotationAndScale) {
    Node* bar = Button(canvas, "Bar", {0, -300}, {200, 20});
    // Scaled to 400 x 20 and turned upright, the bar covers x from -10 to 10 and y from -500 to
    // -100. The first point below, at y -110, is just inside its upper end.
    bar->SetLocalRotation(90);
    bar->SetLocalScale({2, 1, 1});
    // Rotated a quarter turn, the 400 x 20 bar stands upright.
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {0, -300 + 190}), bar);
    // Inside the bar if the rotation were ignored, as it would then reach from x -200 to 200.
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), {150, -300}), nullptr);
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), CanvasPositionOf(bar)), bar);
}

// Whatever the tree, the node hit is the touch target drawn last (on top) under the point: checked against the
// display list's own order over a pile of overlapping, nested, turned, scaled and hidden nodes.
TEST_F(PointerTest, TheNodeHitIsTheTargetDrawnOnTopUnderThePoint) {
    // The fixed seed makes a run repeatable, so a reported point can be looked at again.
    std::mt19937 rng(5);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Node*> nodes = {canvas, a, b};
    // A second root brings in the order between roots as well as the order within one.
    Node* overlay = engine->CurrentScene().CreateRoot("Overlay");
    overlay->AddComponent<LayoutRect>()->size = {1920, 1080};
    nodes.push_back(overlay);
    for (int i = 0; i < 80; ++i) {
        // Parents are drawn from the nodes made so far, so the tree grows deep as well as wide.
        Node* parent = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        Node* n = Button(parent, "n" + std::to_string(i), {uniform(-400, 400), uniform(-300, 300)},
                         {uniform(20, 300), uniform(20, 300)});
        // The divisors share no factor, so the traits also occur together: node 35 is both turned
        // and scaled, and node 0 has all five.
        if (i % 5 == 0) n->SetLocalRotation(uniform(-180, 180));
        if (i % 7 == 0) n->SetLocalScale({uniform(0.3f, 2), uniform(0.3f, 2), 1});
        if (i % 11 == 0) n->GetComponent<Image>()->raycastTarget = false;
        if (i % 13 == 0) n->SetActive(false);
        if (i % 17 == 0) n->SetSiblingIndex(0);
        nodes.push_back(n);
    }
    DisplayList list;
    // Built once, because the tree does not change while the points are tried.
    BuildDisplayList(engine->CurrentScene(), list);
    int hits = 0;
    for (int k = 0; k < 400; ++k) {
        const Vec2 point{uniform(-700, 700), uniform(-500, 500)};
        Node* expected = nullptr;
        // Items come in drawing order, so the loop runs to the end and keeps the last match, which
        // is the one on top.
        for (const DrawItem& item : list.items) {
            auto* n = static_cast<Node*>(Object::Find(item.nodeId));
            // Brings the point into the item's own space, where its rectangle is upright whatever
            // the rotation and scale of the node.
            const Vec3 p = item.world.Inverse().Apply({point.x, point.y, 0});
            const Rect r{item.x, item.y, item.w, item.h};
            if (n && n->GetComponent<Image>()->raycastTarget && r.Contains({p.x, p.y})) expected = n;
        }
        hits += expected != nullptr;
        ASSERT_EQ(Input().HitTest(engine->CurrentScene(), point), expected)
            << "at " << point.x << ", " << point.y << ": " << (expected ? expected->Name() : "nothing");
    }
    EXPECT_GT(hits, 100) << "too few points fall on a node to tell";
}

// Hit testing keeps, on every node, whether anything under it takes touches. Each case touches once (so that the
// tree is summed up), changes the tree, and touches the same point again: the change must be seen. At the point lie
// "Low", a target at the bottom, and "Shelf/Row/Cell", three nodes without an image drawn over it; "Away" is an
// empty node elsewhere.
TEST_F(PointerTest, ChangesAfterAFirstTouchAreSeenByTheNext) {
    struct Tree {
        Node *low, *shelf, *row, *cell, *away;
    };
    struct Case {
        const char* name;
        // Runs before the first touch, while change runs between the two touches.
        std::function<void(Tree&)> setUp;
        std::function<void(Tree&)> change;
        const char* before;  // the node hit before the change, "" for none
        const char* after;
    };
    const auto none = [](Tree&) {};
    // The last case is a control: a probe without an image changes the tree but not the answer, so
    // Low stays on top.
    const std::vector<Case> cases = {
        {"an image attached deep under nodes without one", none, [](Tree& t) { t.cell->AddComponent<Image>(); }, "Low",
         "Cell"},
        {"a target added deep under nodes without one", none,
         [](Tree& t) {
             Button(t.cell, "New", {0, 0});
         },
         "Low", "New"},
        {"an image that starts intercepting", [](Tree& t) { t.cell->AddComponent<Image>()->raycastTarget = false; },
         [](Tree& t) { t.cell->GetComponent<Image>()->raycastTarget = true; }, "Low", "Cell"},
        {"an image that stops intercepting", [](Tree& t) { t.cell->AddComponent<Image>(); },
         [](Tree& t) { t.cell->GetComponent<Image>()->raycastTarget = false; }, "Cell", "Low"},
        {"a target moved in from elsewhere",
         [](Tree& t) {
             Button(t.away, "Mover", {0, 0});
         },
         [](Tree& t) { t.away->FindChild("Mover")->SetParent(t.cell); }, "Low", "Mover"},
        {"a target moved out",
         [](Tree& t) {
             Button(t.cell, "Mover", {0, 0});
         },
         [](Tree& t) { t.cell->FindChild("Mover")->SetParent(t.away); }, "Mover", "Low"},
        {"a target moved under an inactive node",
         [](Tree& t) {
             Button(t.cell, "Mover", {0, 0});
         },
         [](Tree& t) {
             // Away is brought to the tested point first, so Mover would still be hit there if the
             // inactive parent did not rule it out.
             t.away->SetLocalPosition({0, 300, 0});
             t.away->SetActive(false);
             t.cell->FindChild("Mover")->SetParent(t.away);
         },
         "Mover", "Low"},
        {"a subtree moved under a node summed up empty",
         [](Tree& t) {
             // The node that moves has no image itself; the target is its child. Looking at the
             // moved node alone would miss it.
             Node* box = t.away->AddChild("Box");
             Button(box, "Inner", {0, 0});
         },
         [](Tree& t) { t.away->FindChild("Box")->SetParent(t.cell); }, "Low", "Inner"},
        {"a target destroyed in place",
         [](Tree& t) {
             // No frame passes between the change and the second touch, so the target must stop
             // being hit while it still waits to be freed. The next case does the same with a node
             // detached at once.
             Button(t.cell, "Doomed", {0, 0});
         },
         [](Tree& t) { Node::Destroy(t.cell->FindChild("Doomed")); }, "Doomed", "Low"},
        {"a target destroyed and detached",
         [](Tree& t) {
             Button(t.cell, "Doomed", {0, 0});
         },
         [](Tree& t) { Node::Destroy(t.cell->FindChild("Doomed"), true); }, "Doomed", "Low"},
        {"a subtree deactivated",
         [](Tree& t) {
             Button(t.cell, "Deep", {0, 0});
         },
         [](Tree& t) { t.shelf->SetActive(false); }, "Deep", "Low"},
        {"a subtree activated again",
         [](Tree& t) {
             Button(t.cell, "Deep", {0, 0});
             // The first touch finds the branch switched off, and activating it must bring back
             // what lies below.
             t.shelf->SetActive(false);
         },
         [](Tree& t) { t.shelf->SetActive(true); }, "Low", "Deep"},
        {"a subtree scaled to nothing",
         [](Tree& t) {
             Button(t.cell, "Deep", {0, 0});
         },
         [](Tree& t) {
             // Scaling x and y to 0 is enough to leave no area; z stays at 1.
             t.row->SetLocalScale({0, 0, 1});
         },
         "Deep", "Low"},
        {"an overlapping sibling added on top",
         [](Tree& t) {
             Button(t.cell, "Deep", {0, 0});
         },
         [](Tree& t) {
             Button(t.shelf, "Over", {0, 0});
         },
         "Deep", "Over"},
        {"a sibling raised above the one on top",
         [](Tree& t) {
             Button(t.cell, "Deep", {0, 0});
             // Over follows Row under Shelf and so covers Deep. Moving Row to index 1 puts it
             // behind Over in the list and therefore on top.
             Button(t.shelf, "Over", {0, 0});
         },
         [](Tree& t) { t.row->SetSiblingIndex(1); }, "Over", "Deep"},
        {"a component other than an image attached", none, [](Tree& t) { t.cell->AddComponent<Probe>("Cell"); }, "Low",
         "Low"},
    };
    const Vec2 point{0, 300};
    for (const auto& c : cases) {
        Tree t;
        t.low = Button(canvas, "Low", {0, 300});
        t.shelf = canvas->AddChild("Shelf");
        // Row and Cell get no offset of their own, so the whole chain lies at the tested point,
        // while Away is 700 units below it.
        t.shelf->SetLocalPosition({0, 300, 0});
        t.row = t.shelf->AddChild("Row");
        t.cell = t.row->AddChild("Cell");
        t.away = canvas->AddChild("Away");
        t.away->SetLocalPosition({0, -400, 0});
        c.setUp(t);
        const auto hitName = [&] {
            Node* hit = Input().HitTest(engine->CurrentScene(), point);
            return hit ? hit->Name() : std::string();
        };
        // More than a check of the starting state: this touch leaves the summary that the change
        // below could make out of date.
        EXPECT_EQ(hitName(), c.before) << c.name;
        c.change(t);
        EXPECT_EQ(hitName(), c.after) << c.name;
        // Removing the three branches takes along whatever the case added, so the next case starts
        // from the plain canvas.
        Node::Destroy(t.low, true);
        Node::Destroy(t.shelf, true);
        Node::Destroy(t.away, true);
        Frame();
    }
}

// Like the one above but with changes of every kind drawn at random, each followed by touches checked against
// the display list built afresh.
TEST_F(PointerTest, TheNodeHitFollowsTheTreeThroughChanges) {
    std::mt19937 rng(11);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Gives an index from 0 to n - 1, so n must be at least 1; n is unsigned and 0 would wrap
    // round.
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<Node*> nodes = {canvas, a, b};
    // A third of the nodes are plain holders and a quarter of the buttons do not intercept, so
    // about half of the new nodes are touch targets: 2/3 times 3/4.
    const auto addNode = [&] {
        Node* parent = nodes[pick(nodes.size())];
        const Vec3 pos{uniform(-400, 400), uniform(-300, 300), 0};
        Node* n = nullptr;
        if (pick(3) == 0) {  // a plain holder, with no image
            // The number is the current count, so names may repeat after nodes have been
            // destroyed. Nothing depends on that, as nodes are compared by pointer and names serve
            // the failure message.
            n = parent->AddChild("h" + std::to_string(nodes.size()));
            n->SetLocalPosition(pos);
        } else {
            n = Button(parent, "n" + std::to_string(nodes.size()), pos, {uniform(20, 300), uniform(20, 300)});
            if (pick(4) == 0) n->GetComponent<Image>()->raycastTarget = false;
        }
        nodes.push_back(n);
    };
    for (int i = 0; i < 60; ++i) addNode();
    // A node counts as being under itself, which both uses below rely on.
    const auto isUnder = [](const Node* n, const Node* top) {
        for (; n; n = n->Parent())
            if (n == top) return true;
        return false;
    };
    int hits = 0;
    for (int round = 0; round < 150; ++round) {
        Node* n = nodes[1 + pick(nodes.size() - 1)];  // never the canvas
        // Three of the nine outcomes add a node and one destroys a node with everything below it,
        // which keeps the tree supplied through the rounds.
        switch (pick(9)) {
            case 0:
            case 7:
            case 8:
                addNode();
                break;
            case 1:
                if (auto* image = n->GetComponent<Image>()) image->raycastTarget = !image->raycastTarget;
                break;
            case 2:
                if (!n->GetComponent<Image>()) n->AddComponent<Image>();
                break;
            case 3: {
                Node* parent = nodes[pick(nodes.size())];
                // A node must not be moved under itself or one of its descendants, as that would
                // close a loop in the tree.
                if (!isUnder(parent, n)) n->SetParent(parent);
                break;
            }
            case 4:
                n->SetActive(!n->ActiveSelf());
                break;
            case 5:
                n->SetSiblingIndex(0);
                break;
            case 6: {
                Node::Destroy(n, pick(2) == 0);
                // The destroyed node and its descendants leave the list at once, so later rounds
                // do not pick them. This has to happen before a frame frees them, because the walk
                // still reads their parents.
                std::erase_if(nodes, [&](Node* x) { return x != canvas && isUnder(x, n); });
                break;
            }
        }
        // Built anew each round from the changed tree, so the expected answer cannot go stale the
        // way a remembered one could.
        DisplayList list;
        BuildDisplayList(engine->CurrentScene(), list);
        for (int k = 0; k < 20; ++k) {
            const Vec2 point{uniform(-700, 700), uniform(-500, 500)};
            Node* expected = nullptr;
            for (const DrawItem& item : list.items) {
                auto* drawn = static_cast<Node*>(Object::Find(item.nodeId));
                const Image* image = drawn ? drawn->GetComponent<Image>() : nullptr;
                const Vec3 p = item.world.Inverse().Apply({point.x, point.y, 0});
                const Rect r{item.x, item.y, item.w, item.h};
                if (image && image->raycastTarget && r.Contains({p.x, p.y})) expected = drawn;
            }
            hits += expected != nullptr;
            // Stops at the first mismatch; the round tells which change led to it.
            ASSERT_EQ(Input().HitTest(engine->CurrentScene(), point), expected)
                << "round " << round << " at " << point.x << ", " << point.y << ": "
                << (expected ? expected->Name() : "nothing");
        }
        // Running a frame only every tenth round lets destroyed nodes linger for a while, so hits
        // are also tested with such nodes still around.
        if (round % 10 == 9) Frame();  // frees what was destroyed
    }
    EXPECT_GT(hits, 200) << "too few points fall on a node to tell";
}

// Handlers on one node are called in the order they were attached, and the calling ends as soon as
// one of them deactivates the node.
TEST_F(PointerTest, EveryHandlerOfANodeHearsInOrderUntilOneHidesIt) {
    struct Case {
        const char* name;
        int handlers;
        int hider;  // the handler whose down deactivates the node, 0 for none
        std::vector<std::string> expectedDowns;
    };
    // Both ends are included: downs(1, 3) gives H1:down, H2:down and H3:down.
    const auto downs = [](int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back("H" + std::to_string(i) + ":down");
        return out;
    };
    const std::vector<Case> cases = {
        {"a few", 3, 0, downs(1, 3)},
        {"more than fit on the stack", 12, 0, downs(1, 12)},
        {"the fifth of many hides the node", 12, 5, downs(1, 5)},
        {"the first hides the node", 2, 1, downs(1, 1)},
    };
    for (const auto& c : cases) {
        Node* crowd = canvas->AddChild("Crowd");
        crowd->SetLocalPosition({0, 300, 0});
        // There is no LayoutRect here, so the touch area is the default rectangle.
        crowd->AddComponent<Image>();
        for (int i = 1; i <= c.handlers; ++i) {
            auto* h = crowd->AddComponent<Probe>("H" + std::to_string(i));
            // The hook runs after the probe's own note, so the handler that hides the node is
            // still in the expected list: with handler 5 of 12, H1 to H5.
            if (i == c.hider) h->onDown = [crowd] { crowd->SetActive(false); };
        }
        log.clear();
        Tap(crowd);
        Frame();
        std::vector<std::string> got;
        std::copy_if(log.begin(), log.end(), std::back_inserter(got),
                     [](const std::string& s) { return s.ends_with(":down"); });
        EXPECT_EQ(got, c.expectedDowns) << c.name;
        const auto clicks =
            std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.ends_with(":click"); });
        // Without a hider each handler hears one click; once the node was hidden during the press,
        // the release clicks nobody.
        EXPECT_EQ(clicks, c.hider ? 0 : c.handlers) << c.name;
        Node::Destroy(crowd, true);
        Frame();
    }
}

TEST_F(PointerTest, CanvasPositionOfIsTheCentreOfTheRectangle) {
    auto* r = b->GetComponent<LayoutRect>();
    r->pivot = {0, 0};  // the node's origin is now the lower-left corner
    // The origin stays at (300, 0) and the 200 x 100 rectangle now extends right and up from it,
    // so the centre is (300 + 100, 0 + 50).
    const Vec2 p = CanvasPositionOf(b);
    EXPECT_FLOAT_EQ(p.x, 400);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_EQ(Input().HitTest(engine->CurrentScene(), p), b);
}

TEST(WindowToCanvas, MapsTheLetterboxedCanvas) {
    struct Case {
        const char* name;
        Vec2 window, px, expected;
    };
    const std::vector<Case> cases = {
        {"same size, top left", {1920, 1080}, {0, 0}, {-960, 540}},
        {"same size, centre", {1920, 1080}, {960, 540}, {0, 0}},
        {"smaller window, bottom right", {1280, 720}, {1280, 720}, {960, -540}},
        {"square window: bars above and below", {1000, 1000}, {500, 218.75f}, {0, 540}},
        {"square window: inside the lower bar", {1000, 1000}, {0, 1000}, {-960, -960}},
        {"wide window: bars left and right", {2000, 500}, {555.5556f, 250}, {-960, 0}},
    };
    for (const auto& c : cases) {
        const Vec2 p = PointerInput::WindowToCanvas(c.px, c.window);
        // The tolerance allows for rounded input such as 555.5556.
        EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.name;
    }
    // A window of 0 by 0 gives no usable scale. The answer has to lie far away, since a fallback
    // to the centre could hit a node there.
    const Vec2 none = PointerInput::WindowToCanvas({10, 10}, {0, 0});
    EXPECT_GT(none.x, 1e6f) << "a window without area maps outside the canvas";
}

}  // namespace
