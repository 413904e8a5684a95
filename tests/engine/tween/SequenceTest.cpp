/*
 * Checks sequences, timelines that play tweens, callbacks, pauses and other sequences as one
 * tween. Most tests build a timeline whose callbacks write to a log, run the engine for a set time
 * and compare the log with the expected order, often once with short frames and once with a frame
 * long enough to cross many instants. Since a sequence drives its members, only the outermost one
 * counts as active. The later tests cover killing, lost targets, endless members and wrong use,
 * where the sequence must report a line and play on.
 */
#include "engine/tween/Sequence.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Holds the engine and the log its tests share. The helpers are public because the misuse cases
// call them from plain lambdas that are handed the fixture.
class SequenceTest : public ::testing::Test {
public:
    Node* MakeNode(const char* name = "n", Vec3 at = {}) {
        Node* n = engine->CurrentScene().CreateRoot(name);
        n->SetLocalPosition(at);
        return n;
    }
    // Appends what happens, with the frame it happens in.
    std::function<void()> Note(std::string what) {
        // Takes its own copy of the text but refers to the fixture, so a callback made here may
        // only run while the fixture lives.
        return [this, what] {
            log.push_back(what);
            frames.push_back(engine->FrameCount());
        };
    }
    // Hands over the log and empties the frame numbers too; a test that needs the frames must copy
    // them before calling this.
    std::vector<std::string> Drain() {
        std::vector<std::string> out;
        out.swap(log);
        frames.clear();
        return out;
    }

    TestEngine engine;
    std::vector<std::string> log;
    std::vector<uint64_t> frames;
};

// The die: 12 flips 0.02 s apart (at 0, 0.02 ... 0.22 s), then the result at 0.24 s.
std::shared_ptr<Sequence> DieRoll(const std::function<std::function<void()>(std::string)>& note) {
    auto s = MakeSequence();
    // Each callback sits at the current end of the timeline and the pause after it moves that end
    // on, so flip i lands at i * 0.02 s.
    for (int i = 0; i < 12; ++i) s->AppendCallback(note("flip" + std::to_string(i)))->AppendInterval(0.02f);
    s->AppendCallback(note("result"));
    s->OnComplete(note("complete"))->OnKill(note("kill"));
    return s;
}

// The full log of an undisturbed roll: twelve flips, then the result, the completion and the kill,
// since a sequence that completes also ends with its kill callback.
std::vector<std::string> DieLog() {
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i) out.push_back("flip" + std::to_string(i));
    for (const char* s : {"result", "complete", "kill"}) out.push_back(s);
    return out;
}

TEST_F(SequenceTest, DieRollFiresInTheSameOrderAndInTheRightFramesWhateverTheFrameLength) {
    struct Case {
        const char* name;
        float step;
        uint64_t resultFrame;  // the frame that contains 0.24 s
    };
    // 0.24 s falls in frame 15 at 1/60 s (14 frames make only 0.233 s), in frame 5 at 0.05 s, and
    // in the very first frame at 0.25 s.
    for (const Case& c : {Case{"60 fps", Frame, 15}, Case{"20 fps", 0.05f, 5}, Case{"4 fps", 0.25f, 1}}) {
        SCOPED_TRACE(c.name);
        const uint64_t first = engine->FrameCount() + 1;
        // The returned pointer is dropped at once; the roll plays on regardless, so callers need
        // not hold a sequence to keep it going.
        DieRoll([this](std::string s) { return Note(std::move(s)); });
        engine.Run(0.5, c.step);
        std::vector<uint64_t> seen(frames.begin(), frames.end());
        EXPECT_EQ(Drain(), DieLog());
        ASSERT_EQ(seen.size(), 15u);
        for (int i = 0; i < 12; ++i) {
            // flip i belongs to the frame whose end first reaches 0.02 i
            const auto expected = static_cast<uint64_t>(std::max(1.0, std::ceil(0.02 * i / c.step - 1e-4)));
            // At 0.05 s a frame, flip 4 is due at 0.08 s: 0.08 / 0.05 = 1.6, so it belongs to
            // frame 2. Flip 0 is due at 0 s, which the maximum moves up to frame 1.
            EXPECT_EQ(seen[i] - first + 1, expected) << "flip " << i;
        }
        EXPECT_EQ(seen[12] - first + 1, c.resultFrame);
        EXPECT_EQ(seen[13], seen[12]) << "completes in the frame of its last callback";
    }
}

TEST_F(SequenceTest, KillingTheDieStopsItAndCompletingItPlaysTheRestInOrder) {
    struct Case {
        const char* name;
        bool complete;
        std::vector<std::string> after;  // what follows the flips played in the first 0.05 s
    };
    std::vector<std::string> rest;
    // The first 0.05 s covers the flips at 0, 0.02 and 0.04 s, so number 3 is the first one left.
    for (int i = 3; i < 12; ++i) rest.push_back("flip" + std::to_string(i));
    rest.insert(rest.end(), {"result", "complete", "kill"});
    for (const Case& c : {Case{"kill", false, {"kill"}}, Case{"kill and complete", true, rest}}) {
        SCOPED_TRACE(c.name);
        auto die = DieRoll([this](std::string s) { return Note(std::move(s)); });
        engine.Run(0.05, 0.05f);
        EXPECT_EQ(Drain(), (std::vector<std::string>{"flip0", "flip1", "flip2"}));
        die->Kill(c.complete);
        // Runs past the whole length of the roll, so a killed die that still played would be
        // caught by the log.
        engine.Run(0.5);
        EXPECT_EQ(Drain(), c.after);
        EXPECT_EQ(die->IsComplete(), c.complete);
    }
}

TEST_F(SequenceTest, CompletingItselfFromItsOwnCallbackPlaysTheRestOnce) {
    std::shared_ptr<Sequence> die = DieRoll([this](std::string s) {
        // Only flip3 gets the special callback; the others are plain notes. It logs first and then
        // completes the sequence it is being called from, so the remaining flips are played from
        // within a callback.
        if (s != "flip3") return Note(std::move(s));
        return std::function<void()>([this, note = Note(s)] {
            note();
            engine->Tweens().Kill("die", true);
        });
    });
    die->SetId("die");
    // A frame of 0.25 s covers the entire roll, so the outer pass over the timeline is still under
    // way when the callback completes it. Each entry must nevertheless appear once.
    engine.Run(0.5, 0.25f);
    EXPECT_EQ(Drain(), DieLog());
}

TEST_F(SequenceTest, TimelineOrderHoldsAtEqualAndOutOfOrderInstants) {
    // Ends come before starts at the same instant; a callback inserted late at an earlier time still comes first.
    for (float step : {Frame, 0.25f}) {
        SCOPED_TRACE(step);
        Node* n = MakeNode();
        auto s = MakeSequence();
        // A runs from 0 to 0.1 s and B from 0.1 to 0.2 s; Join starts the scaling together with B,
        // the member added just before it. The plain callback between them logs the x it finds,
        // which must already be A's end value of 10.
        s->Append(MoveLocalX(n, 10, 0.1f)->SetEase(Ease::Linear)->OnComplete(Note("A done")))
            ->AppendCallback([this, n] { log.push_back("after A at " + std::to_string(int(n->LocalPosition().x))); })
            ->Append(MoveLocalX(n, 20, 0.1f)->SetEase(Ease::Linear)->OnComplete(Note("B done")))
            ->Join(ScaleLocal(n, {2, 2, 2}, 0.1f)->OnComplete(Note("C done")))
            ->InsertCallback(0.05f, Note("half-way through A"))
            ->OnComplete(Note("complete"));
        // Stops half-way through B, either in short frames or in one of 0.15 s. B goes from 10 to
        // 20, so x is 15; had B taken its start when it was built, it would have gone from 0 and
        // stood at 10.
        engine.Run(0.15, step == Frame ? Frame : 0.15f);
        EXPECT_NEAR(n->LocalPosition().x, 15, 1e-3f) << "B starts from where A ended";
        engine.Run(0.5, step);
        EXPECT_EQ(Drain(), (std::vector<std::string>{"half-way through A", "A done", "after A at 10", "B done",
                                                     "C done", "complete"}));
        EXPECT_EQ(n->LocalPosition().x, 20);
        EXPECT_EQ(n->LocalScale(), (Vec3{2, 2, 2}));
    }
}

// Four sequences nested in one group. All start at 0 and differ only in their leading pause.
TEST_F(SequenceTest, AGroupOfCoinFlightsStartsTogether) {
    // Each coin waits k * 0.01 s, flies to its ring point in 0.3 s, then to the icon in 0.5 s.
    for (float step : {Frame, 0.25f}) {
        SCOPED_TRACE(step);
        auto group = MakeSequence();
        std::vector<Node*> coins;
        for (int k = 0; k < 4; ++k) {
            Node* coin = MakeNode("coin", {0, 0, 0});
            coins.push_back(coin);
            auto flight = MakeSequence();
            flight->AppendInterval(0.01f * static_cast<float>(k))
                ->Append(MoveLocal(coin, {100.0f * static_cast<float>(k), 130, 0}, 0.3f))
                ->Append(MoveLocal(coin, {0, 500, 0}, 0.5f)->SetEase(Ease::OutCubic))
                ->OnComplete(Note("coin" + std::to_string(k)));
            // The first flight is placed at 0; each later one joins the member added before it and
            // so gets the same start, not the end of the timeline.
            if (k == 0)
                group->Insert(0, flight);
            else
                group->Join(flight);
        }
        group->OnComplete(Note("all home"));
        EXPECT_EQ(engine->Tweens().ActiveCount(), 1u) << "members run only inside the group";
        // The group is as long as its last member: coin 3 waits 0.03 s, then flies 0.3 and 0.5 s.
        EXPECT_NEAR(group->Duration(), 0.83f, 1e-6f);
        const uint64_t first = engine->FrameCount() + 1;
        // Only short frames can stop in the middle of the flight; a step of 0.25 s would not land
        // on 0.3 s.
        if (step == Frame) {
            engine.Frames(18);  // 0.3 s: the first coin is at its ring point, the last one not yet
            EXPECT_EQ(coins[0]->LocalPosition(), (Vec3{0, 130, 0}));
            EXPECT_LT(coins[3]->LocalPosition().x, 300.0f);
        }
        engine.Run(1, step);
        std::vector<uint64_t> seen(frames.begin(), frames.end());
        EXPECT_EQ(Drain(), (std::vector<std::string>{"coin0", "coin1", "coin2", "coin3", "all home"}));
        for (Node* coin : coins) EXPECT_EQ(coin->LocalPosition(), (Vec3{0, 500, 0}));
        if (step == Frame) {
            // 0.8, 0.81, 0.82 and 0.83 s fall in frames 48, 49, 50 and 50
            EXPECT_EQ(std::vector<uint64_t>(seen.begin(), seen.end()),
                      (std::vector<uint64_t>{first + 47, first + 48, first + 49, first + 49, first + 49}));
        }
    }
}

// A member's completion callback fires in each pass, but its kill callback only in the last,
// because the member is still needed until the loops are over.
TEST_F(SequenceTest, MemberCallbacksAndRestartLoops) {
    // Three passes: members replay from their start values, the timeline's callbacks fire in every pass, and
    // one long frame runs through all of them.
    for (float step : {Frame, 0.5f}) {
        SCOPED_TRACE(step);
        Node* n = MakeNode();
        auto s = MakeSequence();
        s->AppendCallback(Note("start"))
            ->Append(MoveLocalX(n, 100, 0.1f)
                         ->SetEase(Ease::Linear)
                         ->OnComplete(Note("move done"))
                         ->OnKill(Note("move ended")))
            ->AppendCallback(Note("end"))
            ->SetLoops(3)
            ->OnComplete(Note("complete"));
        if (step == Frame) {
            // One pass takes 0.1 s, so 0.15 s is the middle of the second; x reads 50 only if the
            // move went back to its start value of 0.
            engine.Frames(9);  // 0.15 s: half-way through the second pass
            EXPECT_NEAR(n->LocalPosition().x, 50, 0.5f);
        }
        // The three passes take 0.3 s together, so the 0.5 s step has to play all of them in a
        // single frame.
        engine.Run(0.5, step);
        EXPECT_EQ(Drain(), (std::vector<std::string>{"start", "move done", "end", "start", "move done", "end", "start",
                                                     "move done", "move ended", "end", "complete"}));
        EXPECT_EQ(n->LocalPosition().x, 100);
    }
}

// At 0.5 s the first move has finished, the second is under way and the inner sequence has not
// begun. Killing everything must still give each remaining member its kill callback, inner ones
// before the sequence that holds them, and no completion.
TEST_F(SequenceTest, KillingASequenceEndsEveryMemberOnceWithoutCompletions) {
    Node* n = MakeNode();
    auto inner = MakeSequence();
    inner->Append(MoveLocalY(n, 5, 1)->OnKill(Note("inner move ended")))->OnKill(Note("inner ended"));
    auto s = MakeSequence();
    s->Append(MoveLocalX(n, 10, 0.1f)->OnComplete(Note("first done"))->OnKill(Note("first ended")))
        ->Append(MoveLocalX(n, 20, 1)->OnComplete(Note("second done"))->OnKill(Note("second ended")))
        ->Append(inner)
        ->AppendCallback(Note("callback"))
        ->OnComplete(Note("complete"))
        ->OnKill(Note("ended"));
    engine.Run(0.5);
    const float x = n->LocalPosition().x;
    engine->Tweens().KillAll();
    // Two more seconds would let the second move and the inner one finish if any of them had
    // survived.
    engine.Run(2);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"first done", "first ended", "second ended", "inner move ended",
                                                 "inner ended", "ended"}));
    EXPECT_EQ(n->LocalPosition().x, x);
    // The inner move never began, so ending it must not write a position.
    EXPECT_EQ(n->LocalPosition().y, 0);
}

TEST_F(SequenceTest, AMemberWhoseTargetIsGoneEndsTheOutermostSequence) {
    // The last coin's node is destroyed and freed mid-flight (time frozen meanwhile, so nothing can look at it
    // before it is freed); the whole group ends without completing, and no setter touches freed memory.
    auto group = MakeSequence();
    group->OnComplete(Note("group complete"))->OnKill(Note("group ended"));
    std::vector<Node*> coins;
    for (int k = 0; k < 2; ++k) {
        Node* coin = MakeNode("coin");
        coins.push_back(coin);
        auto flight = MakeSequence();
        flight->Append(MoveLocal(coin, {0, 100, 0}, 0.3f))
            ->AppendCallback(Note("coin" + std::to_string(k) + " callback"))
            ->Append(MoveLocal(coin, {0, 200, 0}, 0.5f))
            ->OnComplete(Note("coin" + std::to_string(k) + " complete"))
            ->OnKill(Note("coin" + std::to_string(k) + " ended"));
        group->Insert(0, flight);
    }
    // A third of the way through the first leg, so neither coin has reached its callback at 0.3 s
    // and none may appear in the log.
    engine.Run(0.1);
    engine->SetTimeScale(0);
    Node::Destroy(coins[1], true);
    // Runs a frame at zero speed after the node is gone. Time has to move again before the members
    // are advanced, and that is when the lost target must be noticed.
    engine.Frames(1);
    engine->SetTimeScale(1);
    engine.Run(1);
    // Coin 0 still has its node, yet it ends as well: a lost target takes down the outermost
    // sequence and with it every member, in the order they were added, the group last.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"coin0 ended", "coin1 ended", "group ended"}));
    EXPECT_FALSE(group->IsActive());
    EXPECT_LT(coins[0]->LocalPosition().y, 100.0f) << "the other coin stopped where it was";
}

TEST_F(SequenceTest, AppendedTweensRunOnlyAsMembers) {
    Node* n = MakeNode();
    auto s = MakeSequence();
    // The delay applies to the whole timeline, so the move starts at 0.25 + 0.5 = 0.75 s. At 0.5 s
    // the node has not moved; at 1 s the move is half done.
    s->AppendInterval(0.5f)->Append(MoveLocalX(n, 100, 0.5f)->SetEase(Ease::Linear))->SetDelay(0.25f);
    // The move was created as a tween of its own; joining the sequence takes it off the active
    // list, or it would run twice.
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1u);
    engine.Run(0.5);
    EXPECT_EQ(n->LocalPosition().x, 0);
    engine.Run(0.5);
    EXPECT_NEAR(n->LocalPosition().x, 50, 0.5f);
}

// A member without an end would leave the sequence without a length, so its loops are cut to one.
// One yoyo loop is just the way out, which is why x ends on 10 and not back on 0.
TEST_F(SequenceTest, AnEndlessMemberPlaysOneLoop) {
    LogCapture capture;
    Node* n = MakeNode();
    auto s = MakeSequence();
    TweenPtr late = MoveLocalY(n, 10, 0.2f);
    s->Append(MoveLocalX(n, 10, 0.2f)->SetLoops(-1, LoopType::Yoyo))->Join(late)->OnComplete(Note("complete"));
    late->SetLoops(-1);  // made endless after joining
    // One line for the tween that was endless when appended, and one for the tween whose loops
    // were changed after it had joined.
    EXPECT_EQ(capture.Count("Tween: an endless tween plays one loop inside a sequence"), 2u);
    engine.Run(0.25);
    EXPECT_EQ(Drain(), std::vector<std::string>{"complete"});
    EXPECT_EQ(n->LocalPosition(), (Vec3{10, 10, 0}));
}

TEST_F(SequenceTest, MisbuiltSequencesAreReportedAndKeepPlaying) {
    struct Case {
        const char* name;
        // Gets the fixture and a sequence that already holds one valid tween, and then makes one
        // wrong call on it.
        std::function<void(SequenceTest&, const std::shared_ptr<Sequence>&)> misuse;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a missing tween", [](SequenceTest&, auto& s) { s->Append(nullptr); },
         "Tween: cannot add a missing tween to a sequence"},
        {"itself", [](SequenceTest&, auto& s) { s->Join(s); },
         "Tween: a sequence cannot contain itself or one that contains it"},
        {"its own parent",
         [](SequenceTest&, auto& s) {
             auto child = MakeSequence();
             s->Append(child);
             child->Append(s);
         },
         "Tween: a sequence cannot contain itself or one that contains it"},
        {"a member of another sequence",
         [](SequenceTest& f, auto& s) {
             auto t = MoveLocalX(f.MakeNode(), 1, 1);
             MakeSequence()->Append(t);
             s->Append(t);
         },
         "Tween: a tween that has run or belongs to a sequence cannot join another sequence"},
        {"an ease", [](SequenceTest&, auto& s) { s->SetEase(Ease::OutCubic); },
         "Tween: a sequence runs on linear time; its members carry the easing"},
        {"yoyo loops", [](SequenceTest&, auto& s) { s->SetLoops(2, LoopType::Yoyo); },
         "Tween: a sequence cannot play backwards; its loops restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        float v = 0;
        auto s = MakeSequence();
        // A plain number tween with no node behind it, from 0 to 1 in 0.5 s. It tells whether the
        // sequence still plays as built after the wrong call.
        s->Append(ToFloat(
                      nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 0.5f)
                      ->SetEase(Ease::Linear));
        c.misuse(*this, s);
        EXPECT_TRUE(capture.Contains(c.line));
        engine.Run(0.25, 0.25f);
        // Half the time gives half the value only if the timeline still starts at 0 and runs
        // evenly; an ease accepted by the sequence would shift this reading.
        EXPECT_NEAR(v, 0.5f, 1e-5f);
        engine.Run(1, 0.25f);
        EXPECT_EQ(v, 1.0f);
        EXPECT_TRUE(s->IsComplete());
        // Some cases leave extra sequences behind, and the tween's callbacks refer to locals of
        // this loop body, so everything is ended before they go out of scope.
        engine->Tweens().KillAll();
    }
    // Too late: the sequence, or the tween on its own, has started.
    LogCapture capture;
    auto started = MakeSequence();
    started->AppendInterval(1);
    Node* n = MakeNode();
    TweenPtr ran = MoveLocalX(n, 1, 1);
    // One frame is enough to count as started, both for the sequence and for the tween that runs
    // alone.
    engine.Frames(1);
    started->AppendCallback([] {});
    EXPECT_TRUE(capture.Contains("Tween: cannot add to a sequence that has started"));
    // The pause is the only item; the late callback was refused, not queued.
    EXPECT_EQ(started->ItemCount(), 1u);
    MakeSequence()->Append(ran);
    EXPECT_TRUE(capture.Contains("Tween: a tween that has run or belongs to a sequence cannot join another sequence"));
    engine.Frames(1);
    EXPECT_TRUE(engine->Tweens().IsTweening(n)) << "the tween that ran goes on on its own";
}

// A sequence is found by the target set on it and not by those of its members. Both sequences here
// move the same coin, but only the one tagged with it is killed, and the count covers that one
// sequence without its member.
TEST_F(SequenceTest, KillTargetReachesASequenceThroughItsOwnTarget) {
    Node* coin = MakeNode("coin");
    auto tagged = MakeSequence();
    tagged->Append(MoveLocalX(coin, 10, 1))->SetTarget(coin)->OnKill(Note("tagged ended"));
    auto untagged = MakeSequence();
    untagged->Append(MoveLocalY(coin, 10, 1))->OnKill(Note("untagged ended"));
    EXPECT_EQ(engine->Tweens().KillTarget(coin), 1);
    EXPECT_EQ(Drain(), std::vector<std::string>{"tagged ended"});
    EXPECT_TRUE(untagged->IsActive());
}

}  // namespace
