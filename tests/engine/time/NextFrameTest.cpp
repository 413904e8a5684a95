#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/time/Timer.hpp"
#include "engine/tween/Tween.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

constexpr double Forever = Component::Forever;
constexpr float Frame = 1.0f / 60.0f;

class Plain : public Component {};

// Updates that say how long they may wait; the default asks for every frame.
class Updating : public Component {
public:
    explicit Updating(double dueIn = -1) : dueIn_(dueIn) {}

protected:
    void OnUpdate(float) override {}
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return dueIn_ < 0 ? Component::UpdateDueIn() : dueIn_; }

private:
    double dueIn_;
};

// A scene with one node and a component to own delayed calls, already seen by a few frames.
struct Board {
    Board() {
        node = engine->CurrentScene().CreateRoot("n");
        owner = node->AddComponent<Plain>();
        engine.Frames(3);
    }
    // Frames enough for whatever was just set up to have been seen, as a window would run them.
    double Settled() {
        engine.Frames(3);
        return engine->NextFrameIn();
    }
    TestEngine engine;
    Node* node = nullptr;
    Plain* owner = nullptr;
};

TEST(NextFrameTest, AQuietSceneWaitsForInputAlone) {
    Board b;
    EXPECT_EQ(b.Settled(), Forever);
}

// Three frames of 1/60 s pass between the set-up and the reading.
TEST(NextFrameTest, WhatWaitsSetsHowLongTheNextFrameMayWait) {
    struct Case {
        const char* name;
        std::function<void(Board&)> setUp;
        double expected;  // unscaled seconds
    };
    const double seen = 3 * Frame;
    const std::vector<Case> cases = {
        {"an endless tween", [](Board& b) { MoveLocalX(b.node, 10, 0.3f)->SetLoops(-1); }, 0},
        {"an endless tween at a pace of its own",
         [](Board& b) { MoveLocalX(b.node, 10, 0.3f)->SetLoops(-1)->SetPace(20); }, 1.0 / 20},
        {"two paces: the quicker one",
         [](Board& b) {
             MoveLocalX(b.node, 10, 0.3f)->SetLoops(-1)->SetPace(20);
             MoveLocalY(b.node->AddChild("c"), 10, 0.3f)->SetLoops(-1)->SetPace(40);
         },
         1.0 / 40},
        {"a paced tween beside one that wants every frame",
         [](Board& b) {
             MoveLocalX(b.node, 10, 0.3f)->SetLoops(-1)->SetPace(20);
             MoveLocalY(b.node->AddChild("c"), 10, 0.3f)->SetLoops(-1);
         },
         0},
        {"a delayed call in 2 s", [](Board& b) { b.engine->DelayCall(b.owner, 2, [] {}); }, 2 - seen},
        {"a delayed call in 2 s at half speed",
         [](Board& b) {
             b.engine->SetTimeScale(0.5f);
             b.engine->DelayCall(b.owner, 2, [] {});
         },
         (2 - seen / 2) * 2},
        {"a delayed call on a stopped clock",
         [](Board& b) {
             b.engine->SetTimeScale(0);
             b.engine->DelayCall(b.owner, 2, [] {});
         },
         Forever},
        {"a timer on the frame clock in 300 ms", [](Board& b) { b.engine->Timer().Schedule(300, [] {}); }, 0.3 - seen},
        {"an update due in 0.7 s", [](Board& b) { b.node->AddComponent<Updating>(0.7); }, 0.7},
        {"an update that wants every frame", [](Board& b) { b.node->AddComponent<Updating>(); }, 0},
        {"an update on a hidden node",
         [](Board& b) {
             Node* hidden = b.node->AddChild("hidden");
             hidden->AddComponent<Updating>();
             hidden->SetActive(false);
         },
         Forever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setUp(b);
        const double in = b.Settled();
        if (c.expected == Forever || c.expected == 0)
            EXPECT_EQ(in, c.expected);
        else
            EXPECT_NEAR(in, c.expected, 1e-4);
    }
}

// What a frame changed may show only in the next: polling components catch up, new ones start.
TEST(NextFrameTest, AFrameInWhichAnythingHappenedIsFollowedByOneAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Board&)> happen;
    };
    const std::vector<Case> cases = {
        {"posted work", [](Board& b) { b.engine->Post([] {}); }},
        {"a press",
         [](Board& b) {
             b.engine->Pointer().Down({0, 0});
         }},
        {"a key",
         [](Board& b) {
             b.engine->Keys().Press({Key::Space, false});
         }},
        {"a component made", [](Board& b) { b.node->AddChild("new")->AddComponent<Plain>(); }},
        {"a node destroyed", [](Board& b) { Node::Destroy(b.node, true); }},
        {"a node that wanted every frame destroyed",
         [](Board& b) {
             Node* busy = b.node->AddChild("busy");
             busy->AddComponent<Updating>();
             b.engine.Frames(3);
             Node::Destroy(busy, true);
         }},
        {"a delayed call run", [](Board& b) { b.engine->DelayCall(b.owner, 0.01f, [] {}); }},
        {"a tween that ended", [](Board& b) { MoveLocalX(b.node, 10, 0.01f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        c.happen(b);
        b.engine->Tick(Frame);
        EXPECT_EQ(b.engine->NextFrameIn(), 0);
        EXPECT_EQ(b.Settled(), Forever) << "once it has been seen, the scene is quiet again";
    }
}

// Work from a loader or timer thread wakes a sleeping loop; what a frame posts for the next one does not,
// or a loop that waits a frame by posting would spin.
TEST(NextFrameTest, OnlyWorkFromAnotherThreadWakesTheLoop) {
    Board b;
    int wakes = 0;
    b.engine->SetWakeHook([&wakes] { ++wakes; });
    b.engine->Post([] {});
    EXPECT_FALSE(b.engine->HasNewWork());
    EXPECT_EQ(wakes, 0);
    std::thread([&b] { b.engine->Post([] {}); }).join();
    EXPECT_TRUE(b.engine->HasNewWork());
    EXPECT_EQ(wakes, 1);
    b.engine->Tick(Frame);
    EXPECT_FALSE(b.engine->HasNewWork()) << "the frame took the work";
    b.engine->SetWakeHook(nullptr);
}

}  // namespace
