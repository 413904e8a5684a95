/*
 * Checks the two timer services behind the engine's timer interface. One counts unscaled frame
 * time and runs expiries inside a tick, which makes its tests exact to the frame. The other waits
 * on a thread of its own and posts each expiry to the engine, so a timer first fires on that
 * thread and its callback runs only in a later tick. Cancelling in between must still hold the
 * callback back, and so must destroying the service.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/time/Timer.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// ---- timers on the frame clock

struct FrameCase {
    const char* name;
    float dt;
    float timeScale;
    int firingFrame;  // the first frame whose unscaled time reaches 600 ms
};

class VirtualTimerFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Run once per case. At 1/60 s a frame, 36 frames make 0.6 s; at 0.1 s it takes 6, whether the
// time scale is 0, 1 or 4, because these timers ignore it.
TEST_P(VirtualTimerFrameTest, ALongPressTimerFiresInTheFrameThatReaches600Ms) {
    const FrameCase& c = GetParam();
    TestEngine engine;
    engine->SetTimeScale(c.timeScale);
    int firedAt = 0;
    int frame = 0;
    const uint64_t id = engine->Timer().Schedule(600, [&] { firedAt = frame; });
    EXPECT_NE(id, 0u);
    // Goes five frames past the due one: a timer that fired again would overwrite the recorded
    // frame and fail the comparison.
    while (frame < c.firingFrame + 5) {
        ++frame;
        engine->Tick(c.dt);
    }
    EXPECT_EQ(firedAt, c.firingFrame);
    EXPECT_FALSE(engine->Timer().IsPending(id));
}

INSTANTIATE_TEST_SUITE_P(Clocks, VirtualTimerFrameTest,
                         ::testing::Values(FrameCase{"SixtyFps", 1.0f / 60, 1, 36},
                                           FrameCase{"TenthsOfASecond", 0.1f, 1, 6},
                                           FrameCase{"Paused", 0.1f, 0, 6},
                                           FrameCase{"FastForward", 0.1f, 4, 6},
                                           FrameCase{"OneLongFrame", 2.0f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second timer starts at 0.3 s and is due at 0.9 s. At 0.8 s nothing may have run, though the
// cancelled one was due at 0.6 s; at 1.0 s the second has.
TEST(VirtualTimerTest, ACancelledTimerNeverRunsAndANewOneDoes) {
    TestEngine engine;
    TimerService& timers = engine->Timer();
    std::vector<std::string> ran;
    const uint64_t first = timers.Schedule(600, [&] { ran.push_back("first"); });
    engine.Run(0.3);
    timers.Cancel(first);
    // Cancelling a timer twice, or cancelling id 0, must do nothing. Schedule does not return 0,
    // so callers can use it for "no timer".
    timers.Cancel(first);
    timers.Cancel(0);
    EXPECT_FALSE(timers.IsPending(first));
    const uint64_t second = timers.Schedule(600, [&] { ran.push_back("second"); });
    EXPECT_NE(second, first);
    EXPECT_TRUE(timers.IsPending(second));
    engine.Run(0.5);
    EXPECT_TRUE(ran.empty());  // the second counts from its own start
    engine.Run(0.2);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST(VirtualTimerTest, ExpiriesOfOneFrameRunInDueOrderAndSeeEachOthersCancels) {
    TestEngine engine;
    TimerService& timers = engine->Timer();
    std::vector<std::string> ran;
    // Declared before the callbacks because the 10 ms one captures it by reference; the id is
    // filled in further down, before the tick that reads it.
    uint64_t late = 0;
    timers.Schedule(30, [&] { ran.push_back("30"); });
    timers.Schedule(10, [&] {
        ran.push_back("10");
        timers.Cancel(late);
        timers.Schedule(0, [&] { ran.push_back("scheduled by 10"); });
    });
    late = timers.Schedule(20, [&] { ran.push_back("20"); });
    // 50 ms reaches all three at once. The 10 ms expiry runs first and cancels the 20 ms one,
    // which is already due but has not run.
    engine->Tick(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"10", "30"}));
    engine->Tick(0.0f);  // one started by an expiry waits for the next frame
    EXPECT_EQ(ran, (std::vector<std::string>{"10", "30", "scheduled by 10"}));
}

// After 5 s of engine time a new timer service is put in. Had it counted from zero, the first tick
// would look like a jump of more than 5 s and fire at once; instead 0.5 s is too early and 0.6 s
// is enough.
TEST(VirtualTimerTest, AReplacementTimerCountsFromTheEnginesCurrentTime) {
    TestEngine engine;
    engine.Run(5.0, 0.5f);
    engine->SetTimer(nullptr);  // the default for this engine: frame-clock timers again
    bool ran = false;
    engine->Timer().Schedule(600, [&] { ran = true; });
    engine->Tick(0.5f);
    EXPECT_FALSE(ran);
    engine->Tick(0.1f);
    EXPECT_TRUE(ran);
}

// ---- timers on their own thread (these wait for a real clock by necessity)

// Polls a condition set by the timer thread; generous so that a loaded machine never fails it.
template <class F>
bool WaitFor(F done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Replaces the engine's timer with a threaded one whose expiries go through Post, the way onto the
// main thread. The engine owns the service; the pointer kept here is only for calling it and goes
// stale when the engine gets another timer.
class ThreadTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto t = std::make_unique<ThreadTimer>([e = &*engine](std::function<void()> fn) { e->Post(std::move(fn)); });
        timer = t.get();
        engine->SetTimer(std::move(t));
    }
    TestEngine engine;
    ThreadTimer* timer = nullptr;
};

TEST_F(ThreadTimerTest, TheExpiryRunsOnTheMainThreadOnlyInTheNextFrame) {
    std::thread::id ranOn;
    bool ran = false;
    const uint64_t id = timer->Schedule(1, [&] {
        ran = true;
        ranOn = std::this_thread::get_id();
    });
    // HasFired says that the thread has reached the expiry; IsPending stays true until the
    // callback has run or been cancelled. The gap between the two is what these tests examine.
    ASSERT_TRUE(WaitFor([&] { return timer->HasFired(id); }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(timer->IsPending(id));
    engine->Tick(0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(timer->IsPending(id));
}

TEST_F(ThreadTimerTest, CancelledAfterTheThreadFiredTheExpiryNeverRuns) {
    bool ran = false;
    const uint64_t id = timer->Schedule(1, [&] { ran = true; });
    ASSERT_TRUE(WaitFor([&] { return timer->HasFired(id); }));
    timer->Cancel(id);
    EXPECT_FALSE(timer->IsPending(id));
    // The posted expiry may already be queued for the main thread, so frames have to run to show
    // that it was dropped.
    engine.Frames(3);
    EXPECT_FALSE(ran);
}

TEST_F(ThreadTimerTest, ExpiriesArriveInDueOrder) {
    std::vector<int> ran;
    // Far enough apart that scheduling them never takes longer than the gaps.
    const uint64_t a = timer->Schedule(90, [&] { ran.push_back(3); });
    const uint64_t b = timer->Schedule(30, [&] { ran.push_back(1); });
    const uint64_t c = timer->Schedule(60, [&] { ran.push_back(2); });
    ASSERT_TRUE(WaitFor([&] { return timer->HasFired(a) && timer->HasFired(b) && timer->HasFired(c); }));
    // All three have fired before this single tick, so the order seen is the order in which they
    // were handed over, not the order they were scheduled in.
    engine->Tick(0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadTimerTest, DestroyedWithTimersPendingNothingRunsAfterwards) {
    bool fired = false, waiting = false;
    const uint64_t soon = timer->Schedule(1, [&] { fired = true; });
    // A minute away, so it is certainly still waiting when the service is destroyed; the join must
    // not sit out that minute.
    timer->Schedule(60'000, [&] { waiting = true; });
    ASSERT_TRUE(WaitFor([&] { return timer->HasFired(soon); }));
    engine->SetTimer(std::make_unique<VirtualTimer>());  // destroys the thread timer: it joins here
    timer = nullptr;
    engine.Frames(3);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(waiting);
}

TEST(ThreadTimerEngineTest, AnEngineWithoutTheVirtualClockUsesTheThreadTimer) {
    TempDir data;
    EngineOptions options;
    options.dataDir = data.Path();
    options.virtualTimer = false;
    Engine engine(options);
    EXPECT_NE(dynamic_cast<ThreadTimer*>(&engine.Timer()), nullptr);
    std::atomic<bool> ran{false};
    engine.Timer().Schedule(1, [&] { ran = true; });
    // The condition also ticks the engine, because the thread only posts the expiry and the flag
    // would never change without a frame to run it.
    ASSERT_TRUE(WaitFor([&] {
        engine.Tick(0);
        return ran.load();
    }));
}

}  // namespace
