/*
 * Starts tweens on a test engine, advances time in chosen steps, and checks the values, end
 * callbacks and manager counts that result. Tests make nodes or local variables, attach tweens
 * through the factory functions and then run the engine, which steps the tweens. The cases go from
 * playing (loops, delay, pace, time scale) through the ways of ending to targets that vanish and
 * callbacks that start or kill tweens during a step. One engine serves a whole test, so a tween
 * left running by one case would still be stepped in the next.
 */
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Tests that count frames rely on this same length: 12 frames are 0.2 s and 6 frames are 0.1 s.
constexpr float Frame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // The node is a root of the current scene, so no parent's transform enters into the positions
    // a test compares.
    Node* MakeNode(const char* name = "n", Vec3 at = {}) {
        Node* n = engine->CurrentScene().CreateRoot(name);
        n->SetLocalPosition(at);
        return n;
    }
    TweenManager& Tweens() { return engine->Tweens(); }

    // GoogleTest builds a new fixture for each test, so tweens, nodes and time scale don't carry
    // over. The dot reaches the test driver (Run, Frames), the arrow the engine it drives.
    TestEngine engine;
};

// Counts of the two end callbacks of one tween.
struct Ends {
    // Completing also fires the kill callback, so a tween that reaches its end counts 1 and 1,
    // while one stopped early counts 0 and 1.
    int completes = 0, kills = 0;
    // Both callbacks hold a pointer to this object, so it must stay at the same address for as
    // long as the tween can still end. The tween is handed back so that a whole factory chain can
    // be wrapped.
    TweenPtr Watch(TweenPtr t) {
        t->OnComplete([this] { ++completes; });
        t->OnKill([this] { ++kills; });
        return t;
    }
};

// ---- playing

TEST_F(TweenTest, YoyoBobGoesUpAndBackAlongTheSameCurve) {
    struct Case {
        const char* name;
        float step;
        float pace;                                      // what the tween asks of a window; it must change no value
        std::vector<std::pair<double, float>> expected;  // time, local y
    };
    // In the last case the first 0.25 s frame stops 0.05 s short of the top. The second uses up
    // that 0.05 s and puts 0.2 s into the way back, which is 2/3 of a half: 210 - 10 * 0.75 =
    // 202.5.
    const std::vector<Case> cases = {
        {"60 fps", Frame, 0, {{0.15, 205}, {0.3, 210}, {0.45, 205}, {0.6, 200}, {0.9, 210}}},
        {"60 fps, paced at 20", Frame, 20, {{0.15, 205}, {0.3, 210}, {0.45, 205}, {0.6, 200}, {0.9, 210}}},
        // Long frames: the leftover of each goes into the next half (in-out-sine at 1/3 is 0.25, at 2/3 0.75).
        {"quarter-second frames", 0.25f, 0, {{0.25, 209.330127f}, {0.5, 202.5f}, {0.75, 205}, {1.0, 207.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = MakeNode("arrow", {0, 200, 0});
        MoveLocalY(n, 210, 0.3f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo)->SetPace(c.pace);
        double now = 0;
        for (auto [time, y] : c.expected) {
            // The expected times count from the tween's start, so only the difference to the
            // previous sample is run.
            engine.Run(time - now, c.step);
            now = time;
            EXPECT_NEAR(n->LocalPosition().y, y, 1e-3f) << "at " << time << " s";
        }
        // The yoyo has no end of its own; without this it would keep running beside the tween of
        // the next case.
        Tweens().KillTarget(n);
    }
}

// Resting must stop only tweens that have a pace. The test follows NextStepIn through three
// answers: the pace interval, infinity when nothing needs a frame, and 0 when an unpaced tween is
// running.
TEST_F(TweenTest, RestingPacedTweensHoldStillAndAskForNoFrameWhileTheOthersRun) {
    Node* pulse = MakeNode("pulse", {0, 200, 0});
    Node* piece = MakeNode("piece", {0, 0, 0});
    MoveLocalY(pulse, 210, 0.3f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->SetPace(10);
    engine.Run(0.15, Frame);
    ASSERT_NEAR(pulse->LocalPosition().y, 205, 1e-3f);
    // A pace of 10 per second means the next step is wanted 1/10 s from now.
    EXPECT_NEAR(Tweens().NextStepIn(), 0.1, 1e-9);

    Tweens().SetPacedResting(true);
    EXPECT_TRUE(std::isinf(Tweens().NextStepIn())) << "a page at rest draws nothing for a pulse";
    MoveLocalX(piece, 30, 0.3f)->SetEase(Ease::Linear);
    engine.Frames(1);
    EXPECT_EQ(Tweens().NextStepIn(), 0) << "a tween with no pace still wants every frame";
    engine.Run(1.0, Frame);
    EXPECT_NEAR(piece->LocalPosition().x, 30, 1e-3f) << "the piece's move ends while the pulse rests";
    // The pulse has sat through more than a second of running time and still stands at its
    // half-way value.
    EXPECT_NEAR(pulse->LocalPosition().y, 205, 1e-3f);
    EXPECT_TRUE(std::isinf(Tweens().NextStepIn()));

    Tweens().SetPacedResting(false);
    // 0.15 s of the upward half were played before the rest, so another 0.15 s reach the top at
    // 210. Had the resting time been counted, the pulse would be elsewhere on its curve.
    engine.Run(0.15, Frame);
    EXPECT_NEAR(pulse->LocalPosition().y, 210, 1e-3f) << "the pulse goes on from where it rested";
    Tweens().KillTarget(pulse);
}

// In-out-sine is symmetric, so the bob test above can't tell the two ways of going back apart;
// this one can.
TEST_F(TweenTest, BackwardHalfOfAYoyoMirrorsTheCurveInTime) {
    // In-sine is lopsided, so playing the curve backwards would give a different value than mirroring it.
    float forward = 0, backward = 0;
    ToFloat(
        nullptr, [&] { return forward; }, [&](float v) { forward = v; }, 1, 1)
        ->SetEase(Ease::InSine)
        ->SetLoops(2, LoopType::Yoyo);
    engine.Run(0.25, 0.25f);
    const float atQuarter = forward;
    // 1.75 s in total is 0.75 s into the way back, which mirrors to 0.25 s on the way out: 1 -
    // cos(pi / 8) = 0.07612. Running the ease forward from 1 to 0 would give about 0.38 instead.
    engine.Run(1.5, 0.25f);  // 0.25 s before the end of the backward half
    backward = forward;
    EXPECT_NEAR(atQuarter, 0.076120f, 1e-5f);
    EXPECT_NEAR(backward, atQuarter, 1e-5f);
}

// A single frame may span several loops. With loops of 0.1 s, a frame of 0.25 s passes two whole
// loops and leaves 0.05 s for the third, hence 0.5.
TEST_F(TweenTest, RestartLoopsCarryTheLeftoverOfALongFrame) {
    float v = 0;
    Ends ends;
    ends.Watch(ToFloat(
                   nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 0.1f)
                   ->SetEase(Ease::Linear)
                   ->SetLoops(3));
    engine.Frames(1, 0.25f);  // third loop, 0.05 s in
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    EXPECT_EQ(ends.completes, 0);
    engine.Frames(1, 0.25f);
    // By now 0.5 s have gone by for 0.3 s of loops. The surplus is dropped and the value is
    // exactly the end value, so the comparison needs no tolerance.
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(ends.completes, 1);
    EXPECT_EQ(ends.kills, 1);
}

TEST_F(TweenTest, DelayThenMoveReadsTheStartAfterTheDelayAndEndsOnTime) {
    // One step of a piece: 0.3 s pause, then 41 units at 500 units per second.
    Node* piece = MakeNode("piece", {0, 0, 0});
    Ends ends;
    TweenPtr t = ends.Watch(MoveLocal(piece, {41, 0, 0}, 41.0f / 500.0f)->SetEase(Ease::Linear)->SetDelay(0.3f));
    engine.Frames(12);                    // 0.2 s
    piece->SetLocalPosition({10, 0, 0});  // moved during the delay: the move starts from here
    engine.Frames(10);                    // 0.367 s
    EXPECT_GT(piece->LocalPosition().x, 10.0f);
    EXPECT_LT(piece->LocalPosition().x, 41.0f);
    EXPECT_EQ(ends.completes, 0);
    // The duration covers the move alone, 41 / 500 = 0.082 s; the delay of 0.3 s is not part of
    // it.
    EXPECT_NEAR(t->Duration(), 0.082f, 1e-6f);
    engine.Frames(1);  // 0.383 s: the frame that contains 0.382 s
    EXPECT_EQ(piece->LocalPosition(), (Vec3{41, 0, 0}));
    EXPECT_EQ(ends.completes, 1);
    EXPECT_EQ(ends.kills, 1);
    // The caller's pointer stays usable after the end, while the manager no longer counts the
    // tween.
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATimeScaleOfZeroFreezesTweens) {
    Node* n = MakeNode();
    Ends ends;
    ends.Watch(MoveLocalX(n, 100, 1)->SetEase(Ease::Linear));
    engine.Run(0.5);
    engine->SetTimeScale(0);
    engine.Run(2);
    EXPECT_NEAR(n->LocalPosition().x, 50, 0.01f);
    EXPECT_EQ(ends.kills, 0);
    engine->SetTimeScale(2);
    // One frame of 0.125 s at double speed advances the tween by 0.25 s, from 50 to 75. The
    // remaining quarter then takes 0.25 s at normal speed.
    engine.Run(0.125, 0.125f);
    EXPECT_NEAR(n->LocalPosition().x, 75, 0.01f);
    engine->SetTimeScale(1);
    engine.Run(0.25);
    EXPECT_EQ(n->LocalPosition().x, 100);
    EXPECT_EQ(ends.completes, 1);
}

// A tween started from a callback must not be stepped in the update that is still going on, or it
// would gain a frame over one started outside.
TEST_F(TweenTest, ATweenAddedDuringAnUpdateStartsOnTheNextOne) {
    Node* n = MakeNode();
    TweenPtr second;
    ToFloat(
        nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.1f)
        ->OnComplete([&] { second = MoveLocalX(n, 60, 1)->SetEase(Ease::Linear); });
    engine.Frames(6);  // the first one completes in the sixth frame
    ASSERT_TRUE(second);
    EXPECT_EQ(n->LocalPosition().x, 0);
    engine.Frames(1);
    // 60 units in one second make exactly 1 unit per frame, so any extra step would show.
    EXPECT_NEAR(n->LocalPosition().x, 1, 1e-4f);
}

// ---- ending

TEST_F(TweenTest, EndingsRunTheRightCallbacksAndLeaveTheRightValue) {
    // Each ending is applied half-way through a move from 0 to 100. An x of 50 therefore means
    // stopped where it was, and 100 means taken to the end value.
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Node*, const TweenPtr&)> end;
        float x;  // where it stands afterwards
        int completes;
    };
    const std::vector<Case> cases = {
        {"runs to its end", [](TweenManager&, Node*, const TweenPtr&) {}, 100, 1},
        {"Kill", [](TweenManager&, Node*, const TweenPtr& t) { t->Kill(); }, 50, 0},
        {"Kill(true)", [](TweenManager&, Node*, const TweenPtr& t) { t->Kill(true); }, 100, 1},
        {"KillTarget", [](TweenManager& m, Node* n, const TweenPtr&) { EXPECT_EQ(m.KillTarget(n), 1); }, 50, 0},
        {"KillTarget complete", [](TweenManager& m, Node* n, const TweenPtr&) { m.KillTarget(n, true); }, 100, 1},
        {"Kill by id", [](TweenManager& m, Node*, const TweenPtr&) { EXPECT_EQ(m.Kill("move"), 1); }, 50, 0},
        {"KillAll", [](TweenManager& m, Node*, const TweenPtr&) { m.KillAll(); }, 50, 0},
        {"killed twice",
         [](TweenManager&, Node*, const TweenPtr& t) {
             // The first kill settles the outcome. The later request to complete must neither move
             // the node to 100 nor fire a callback again.
             t->Kill();
             t->Kill(true);
         },
         50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = MakeNode();
        Ends ends;
        TweenPtr t = ends.Watch(MoveLocalX(n, 100, 1)->SetEase(Ease::Linear)->SetId("move"));
        engine.Run(0.5);
        c.end(Tweens(), n, t);
        // Lets the first case reach its end, and shows for the others that nothing moves the node
        // after the tween was ended.
        engine.Run(1);
        EXPECT_NEAR(n->LocalPosition().x, c.x, 0.01f);
        EXPECT_EQ(ends.completes, c.completes);
        EXPECT_EQ(ends.kills, 1);
        EXPECT_FALSE(t->IsActive());
        EXPECT_EQ(t->IsComplete(), c.completes == 1);
        EXPECT_FALSE(Tweens().IsTweening(n));
    }
}

// An endless tween has no final loop, so completing it takes the end of the loop in progress. At
// 0.45 s the second loop is half done: a yoyo is heading back to 200, a restart loop up to 210.
TEST_F(TweenTest, CompletingAnEndlessTweenFinishesItsCurrentLoop) {
    struct Case {
        const char* name;
        LoopType type;
        float y;
    };
    for (const Case& c :
         {Case{"yoyo, on its way back", LoopType::Yoyo, 200}, Case{"restart", LoopType::Restart, 210}}) {
        SCOPED_TRACE(c.name);
        Node* n = MakeNode("arrow", {0, 200, 0});
        Ends ends;
        TweenPtr t = ends.Watch(MoveLocalY(n, 210, 0.3f)->SetEase(Ease::InOutSine)->SetLoops(-1, c.type));
        engine.Run(0.45);
        t->Kill(true);
        EXPECT_EQ(n->LocalPosition().y, c.y);
        EXPECT_EQ(ends.completes, 1);
        EXPECT_EQ(ends.kills, 1);
    }
}

TEST_F(TweenTest, KillByIdAndByTargetOnlyTouchTheirOwn) {
    Node* a = MakeNode("a");
    Node* b = MakeNode("b");
    int counter = 0;
    // This tween has an id but no target, so the KillTarget(nullptr) below must return 0 and leave
    // it running: null does not stand for tweens without a target.
    ToInt(
        nullptr, [&] { return counter; }, [&](int32_t v) { counter = v; }, 100, 1)
        ->SetId("GoldTween");
    MoveLocalX(a, 10, 1);
    ScaleLocal(a, {2, 2, 2}, 1);
    MoveLocalX(b, 10, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 4u);
    EXPECT_TRUE(Tweens().IsTweening(a));  // not started yet, but already running for the caller
    EXPECT_EQ(Tweens().KillTarget(a), 2);
    // Tweens that have already ended are not counted a second time.
    EXPECT_EQ(Tweens().KillTarget(a), 0);
    EXPECT_EQ(Tweens().Kill("nothing"), 0);
    EXPECT_EQ(Tweens().KillTarget(nullptr), 0);
    engine.Run(0.5);
    EXPECT_EQ(a->LocalPosition().x, 0);
    EXPECT_GT(b->LocalPosition().x, 0);
    EXPECT_GT(counter, 0);
    EXPECT_EQ(Tweens().Kill("GoldTween"), 1);
    const int stopped = counter;
    engine.Run(1);
    EXPECT_EQ(counter, stopped);
    EXPECT_FALSE(Tweens().IsTweening(b));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// ---- targets that go away

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenWithoutCompletingOrTouchingIt) {
    struct Case {
        const char* name;
        double destroyAt;
        bool viaParent;
        bool freeBeforeNextStep;  // freed while time is frozen, so the tween meets a dead id
    };
    const std::vector<Case> cases = {
        {"during its delay", 0.1, false, false},
        {"mid-move", 0.5, false, false},
        {"its parent destroyed", 0.5, true, false},
        {"freed before the tween looks again", 0.5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = MakeNode("parent");
        Node* n = parent->AddChild("piece");
        Ends ends;
        int updates = 0;
        ends.Watch(MoveLocalX(n, 100, 1)->SetDelay(0.2f)->OnUpdate([&] { ++updates; }));
        engine.Run(c.destroyAt);
        const int updatesBefore = updates;
        // With the time scale at 0, the two frames below let the engine free the node while tween
        // time stands still. The tween first looks for its node again once the scale is back at 1.
        if (c.freeBeforeNextStep) engine->SetTimeScale(0);
        Node::Destroy(c.viaParent ? parent : n, true);
        engine.Frames(2);
        engine->SetTimeScale(1);
        engine.Run(2);
        EXPECT_EQ(ends.completes, 0);
        EXPECT_EQ(ends.kills, 1);
        // The update callback must not run once the target is gone, not even in the step that
        // notices the loss.
        EXPECT_EQ(updates, updatesBefore);
        EXPECT_EQ(Tweens().ActiveCount(), 0u);
    }
}

// A factory given nothing to animate still returns a usable tween, so callers can chain settings
// without a null check. The tween then ends as killed, not completed.
TEST_F(TweenTest, MissingNodesAndAccessorsAreReportedAndEndAtTheFirstUpdate) {
    // Has to exist before the factories are called: the messages are already checked before the
    // engine runs.
    LogCapture log;
    Ends ends;
    ends.Watch(MoveLocal(nullptr, {1, 2, 3}, 1)->SetEase(Ease::Linear)->SetDelay(0.1f));
    ends.Watch(ToFloat(
        nullptr, nullptr, [](float) {}, 1, 1));
    ends.Watch(ToColor(
        nullptr, [] { return Color{}; }, nullptr, Color{}, 1));
    EXPECT_TRUE(log.Contains("Tween: MoveLocal has nothing to animate (missing node or accessor)"));
    EXPECT_TRUE(log.Contains("Tween: ToFloat has nothing to animate (missing node or accessor)"));
    engine.Run(0.2);
    EXPECT_EQ(ends.completes, 0);
    EXPECT_EQ(ends.kills, 3);
}

// ---- callbacks that change tweens while they run

TEST_F(TweenTest, AGrowThatEndsEitherWayHandsOverToAPulse) {
    // Stop the node's tweens, grow; when the grow ends (completed or stopped) pulse from where it stands.
    auto pulseScale = [&](Node* n) {
        Tweens().KillTarget(n);
        const Vec3 s = n->LocalScale();
        MoveLocalX(n, 5, 10);  // another tween of the node, stopped by the hand-over
        // Both captures are copies because the callback runs long after this lambda has returned
        // and its parameter n is gone. The grow has already ended when it is called, so the
        // KillTarget inside stops the move and doesn't call back into itself.
        ScaleLocal(n, {s.x + 0.1f, s.y + 0.1f, s.z}, 0.3f)->SetEase(Ease::InSine)->OnKill([this, n] {
            Tweens().KillTarget(n);
            const Vec3 c = n->LocalScale();
            ScaleLocal(n, {c.x - 0.1f, c.y - 0.1f, c.z}, 0.6f)->SetEase(Ease::InSine)->SetLoops(-1, LoopType::Yoyo);
        });
    };
    Node* n = MakeNode();
    pulseScale(n);
    engine.Run(0.3);
    EXPECT_NEAR(n->LocalScale().x, 1.1f, 1e-5f);
    EXPECT_EQ(n->LocalScale().z, 1.0f);
    const float movedTo = n->LocalPosition().x;
    // The pulse takes 0.6 s each way: down from 1.1 to 1.0 here, and up again in the next run.
    engine.Run(0.6);
    EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-3f);
    engine.Run(0.6);
    EXPECT_NEAR(n->LocalScale().x, 1.1f, 1e-3f);
    EXPECT_EQ(n->LocalPosition().x, movedTo) << "the move was stopped by the hand-over";
    EXPECT_EQ(Tweens().ActiveCount(), 1u);

    // Stopped half-way: the pulse starts from the scale reached then.
    Node* m = MakeNode("m");
    pulseScale(m);
    engine.Run(0.15);
    Tweens().KillTarget(m);
    const float reached = m->LocalScale().x;
    EXPECT_GT(reached, 1.0f);
    // One is the pulse of n from the first part, the other the new pulse of m. KillTarget must end
    // only the tweens that were there when it was called.
    EXPECT_EQ(Tweens().ActiveCount(), 2u) << "the pulse that KillTarget's own callback started survives it";
    engine.Run(0.6);
    EXPECT_NEAR(m->LocalScale().x, reached - 0.1f, 1e-3f);
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteTweensIncludingThemselves) {
    Node* n = MakeNode();
    Ends self, other, late;
    float v = 0;
    TweenPtr otherTween = other.Watch(MoveLocalY(n, 50, 1));
    TweenPtr selfTween;
    selfTween = self.Watch(ToFloat(
                               n, [&] { return v; }, [&](float x) { v = x; }, 1, 1)
                               ->SetEase(Ease::Linear));
    // Waits until a quarter of the way, then kills both tweens of n in the middle of a step. The
    // late move is started after the kill, so it is the one tween left at the end.
    selfTween->OnUpdate([&] {
        if (v < 0.25f) return;
        Tweens().KillTarget(n);  // itself included
        selfTween->Kill(true);   // no effect: already ended
        late.Watch(MoveLocalX(n, 30, 1));
    });
    engine.Run(0.5);
    // The tolerance is a little over one frame's progress (1/60 = 0.0167), as the callback acts on
    // the first frame at or past 0.25.
    EXPECT_NEAR(v, 0.25f, 0.02f);
    EXPECT_EQ(self.completes, 0);
    EXPECT_EQ(self.kills, 1);
    EXPECT_EQ(other.kills, 1);
    EXPECT_EQ(late.kills, 0);
    EXPECT_GT(n->LocalPosition().x, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
}

TEST_F(TweenTest, CompletingItselfFromItsOwnUpdateFinishesOnce) {
    float v = 0;
    Ends ends;
    TweenPtr t = ends.Watch(ToFloat(
        nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 1));
    // The first step already gives a value above 0, so the tween is completed from inside that
    // step. The step must not write its own value over the 1.0 afterwards, nor end the tween
    // again.
    t->OnUpdate([&] {
        if (v > 0) t->Kill(true);
    });
    engine.Frames(1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(ends.completes, 1);
    EXPECT_EQ(ends.kills, 1);
}

TEST_F(TweenTest, KillAllFromACallbackEndsEveryTweenOnce) {
    // Sized up front, since growing the vector later would move the counters away from the
    // callbacks that point to them.
    std::vector<Ends> ends(5);
    for (auto& e : ends)
        e.Watch(ToFloat(
            nullptr, [] { return 0.0f; }, [](float) {}, 1, 1));
    TweenPtr trigger = ToFloat(
        nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.1f);
    // Fires at 0.1 s, when the five tweens of 1 s are still under way, so they end without
    // completing. The trigger is itself finishing at that moment and must still count as complete.
    trigger->OnComplete([&] { Tweens().KillAll(); });
    engine.Run(1);
    for (auto& e : ends) {
        EXPECT_EQ(e.completes, 0);
        EXPECT_EQ(e.kills, 1);
    }
    EXPECT_TRUE(trigger->IsComplete());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

}  // namespace
