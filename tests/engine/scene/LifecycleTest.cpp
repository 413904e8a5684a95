#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

std::vector<std::string>* journal = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Probe&)> onUpdate, onStart, onCreate;

protected:
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override {
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnUpdate(float) override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Note("destroy"); }
    bool WantsUpdate() const override { return true; }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag_ + ":" + what);
    }
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    TestEngine engine;
};

TEST_F(LifecycleTest, TreeCreationRunsCreateAndEnableInTreeOrderThenStartNextFrame) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* a = root->AddChild("a");
    Node* b = root->AddChild("b");
    root->AttachComponent(std::make_unique<Probe>("root"), false);
    a->AttachComponent(std::make_unique<Probe>("a"), false);
    b->SetActive(false);
    b->AttachComponent(std::make_unique<Probe>("b"), false);
    root->RunCreation();
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "root:enable", "a:create", "a:enable", "b:create"}));
    log.clear();
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"root:start", "a:start", "root:update", "a:update"}));
    log.clear();
    b->SetActive(true);
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:start", "root:update", "a:update", "b:update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    auto* p = root->AddComponent<Probe>("p");
    bool added = false;
    p->onUpdate = [&](Probe& self) {
        if (!added) {
            added = true;
            self.GetNode()->AddComponent<Probe>("late");
        }
    };
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:update", "late:create",
                                             "late:enable"}));
    log.clear();
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:start", "p:update", "late:update"}));
}

// A node's components were looked at once for updates; one attached later still gets its updates.
TEST_F(LifecycleTest, AComponentAttachedToANodeWalkedBeforeIsUpdated) {
    Node* n = engine->CurrentScene().CreateRoot("n");
    n->AddComponent<Component>();
    engine->Tick(0.1f);
    engine->Tick(0.1f);
    n->AddComponent<Probe>("late");
    engine->Tick(0.1f);
    engine->Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable", "late:start", "late:update", "late:update"}));
}

// The components to update are found again only when the tree changed: each kind of change made between two
// frames shows in the next frame's updates, and so does a frame without any.
TEST_F(LifecycleTest, EachFramesUpdatesFollowEveryChangeToTheTreeSinceTheLast) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* a = root->AddChild("a");
    Node* b = root->AddChild("b");
    Node* c = root->AddChild("c");
    Node* d = nullptr;
    for (Node* n : {a, b, c}) n->AddComponent<Probe>(n->Name());
    engine.Frames(2);
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> updated;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, {"a", "b", "c"}},
        {"reordered", [&] { c->SetSiblingIndex(0); }, {"c", "a", "b"}},
        {"deactivated", [&] { b->SetActive(false); }, {"c", "a"}},
        {"reordered while one is inactive", [&] { a->SetSiblingIndex(0); }, {"a", "c"}},
        {"activated again", [&] { b->SetActive(true); }, {"a", "c", "b"}},
        {"moved under another", [&] { a->SetParent(b); }, {"c", "b", "a"}},
        {"destroyed", [&] { Node::Destroy(c, true); }, {"b", "a"}},
        {"a component attached", [&] { root->AddComponent<Probe>("root"); }, {"root", "b", "a"}},
        {"a node added", [&] { (d = b->AddChild("d"))->AddComponent<Probe>("d"); }, {"root", "b", "a", "d"}},
        {"nothing again", [] {}, {"root", "b", "a", "d"}},
        {"destroyed in place", [&] { Node::Destroy(d); }, {"root", "b", "a"}},
        {"after it was freed", [] {}, {"root", "b", "a"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        log.clear();
        engine.Frames(1);
        std::vector<std::string> updated;
        for (const std::string& line : log)
            if (line.size() > 7 && line.compare(line.size() - 7, 7, ":update") == 0)
                updated.push_back(line.substr(0, line.size() - 7));
        EXPECT_EQ(updated, step.updated);
    }
}

TEST_F(LifecycleTest, DestroyingFromUpdateIsSafeAndFreesAtTheEndOfTheFrame) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* a = root->AddChild("a");
    Node* b = root->AddChild("b");
    auto* pa = a->AddComponent<Probe>("a");
    b->AddComponent<Probe>("b");
    Ref<Node> refB(b), refA(a);
    pa->onUpdate = [&](Probe& self) {
        Node::Destroy(b);                   // a later sibling: must not update this frame
        Node::Destroy(self.GetNode(), true);  // itself, detached at once
    };
    engine.Frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start",
                                             "a:update", "a:disable", "a:destroy", "b:disable", "b:destroy"}));
}

// Components under inactive nodes wait, frame after frame, without being looked at; they start as soon as their
// node wakes by any path, in the order they woke (tree order), and one freed while waiting never starts.
TEST_F(LifecycleTest, ComponentsWaitingInInactiveNodesStartWhenTheyWakeAndNeverOnceFreed) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* hidden = root->AddChild("hidden");
    hidden->SetActive(false);
    hidden->AddChild("x")->AddComponent<Probe>("x");
    hidden->AddChild("y")->AddComponent<Probe>("y");
    Node* parked = engine->CurrentScene().CreateRoot("parked");
    parked->SetActive(false);
    Node* moved = parked->AddChild("moved");
    moved->AddComponent<Probe>("moved");
    Node* gone = parked->AddChild("gone");
    gone->AddComponent<Probe>("gone");
    auto* waker = root->AddComponent<Probe>("waker");
    engine.Frames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x:start"), 0);
    log.clear();

    Node::Destroy(gone, true);
    engine.Frames(1);  // freed at the end of this frame, while it waits
    EXPECT_EQ(log, (std::vector<std::string>{"waker:update", "gone:destroy"}));
    log.clear();
    moved->SetParent(root);  // a move under an active node wakes it too
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"moved:enable", "moved:start", "waker:update", "moved:update"}));
    log.clear();

    // Woken by another component's update: they start in the next frame, in tree order.
    waker->onUpdate = [hidden](Probe&) { hidden->SetActive(true); };
    engine.Frames(2);
    const std::vector<std::string> expected = {"waker:update", "x:enable", "y:enable", "moved:update",
                                               "x:start",      "y:start",  "waker:update", "x:update",
                                               "y:update",     "moved:update"};
    EXPECT_EQ(log, expected);
}

// A pass that starts a newcomer passes over the sleeping ones without looking them up; one freed before that pass
// must still be looked up, and dropped, when its parent wakes.
TEST_F(LifecycleTest, AComponentFreedWhileOthersStartIsDroppedWhenItsParentWakes) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* parked = engine->CurrentScene().CreateRoot("parked");
    parked->SetActive(false);
    Node* gone = parked->AddChild("gone");
    gone->AddComponent<Probe>("gone");
    parked->AddChild("kept")->AddComponent<Probe>("kept");
    engine.Frames(2);
    Node::Destroy(gone, true);
    engine.Frames(1);
    root->AddChild("late")->AddComponent<Probe>("late");
    engine.Frames(2);
    log.clear();
    parked->SetActive(true);
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:enable", "kept:start", "late:update", "kept:update"}));
}

// Created and shown within a frame before its starts run (a posted call, a tap): it starts in the next frame, as
// any component created during a frame does.
TEST_F(LifecycleTest, AComponentCreatedAndShownBeforeTheStartsOfItsFrameStartsInTheNext) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    engine->Post([root] {
        Node* n = root->AddChild("late");
        n->SetActive(false);
        n->AddComponent<Probe>("late");
        n->SetActive(true);
    });
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
    log.clear();
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:update"}));
}

TEST_F(LifecycleTest, SetActiveTogglesEnableDisableDownTheTree) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    Node* child = root->AddChild("child");
    child->AddComponent<Probe>("c");
    log.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:enable"}));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ComponentCreatedFromTheQueueStartsOnTheNextFrame) {
    Node* root = engine->CurrentScene().CreateRoot("root");
    engine->Post([root] { root->AddComponent<Probe>("queued"); });
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queued:create", "queued:enable"}));
    log.clear();
    engine.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"queued:start", "queued:update"}));
}

}  // namespace
