/*
 * Checks how coroutine tasks run, fail, suspend and free their frames. Small coroutines await a
 * load request, another task or the next frame, while guards in their locals and a global count of
 * live frames show when each frame is released. A task starts inside the call that creates it and
 * goes on until something it awaits is not ready; completing a request resumes its waiters within
 * that call, while loads from the worker and frame waits resume in an engine tick. The shutdown
 * test destroys the engine with tasks still waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/data/Resources.hpp"
#include "engine/time/Task.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// A local whose destructor tells that the coroutine frame holding it was freed.
struct FrameGuard {
    bool* freed;
    explicit FrameGuard(bool* f) : freed(f) {}
    ~FrameGuard() { *freed = true; }
};

// Made by hand and not handed to the resource system, so it stays pending until the test itself
// calls Complete and thereby picks the moment of resumption.
std::shared_ptr<LoadRequest> PendingRequest() {
    return std::make_shared<LoadRequest>(ResourceKind::Template, "Prefabs/Anything");
}

std::shared_ptr<Resource> SomeTemplate() {
    auto t = std::make_shared<TemplateAsset>();
    t->path = "Prefabs/Anything";
    return t;
}

Task<int> Answer() {
    co_return 42;
}

// Takes the message by value: the coroutine frame keeps its own copy, whereas a reference could
// dangle once the task had suspended.
Task<int> FailWith(std::string why) {
    co_return Fail(std::move(why));
}

// Awaiting a task gives a Result and does not rethrow or end the awaiter, so the failure can be
// reworded here. A value of 42 gives 43; the error "no gold" becomes "outer: no gold".
Task<int> AddOne(Task<int> inner) {
    Result<int> r = co_await inner;
    if (!r) co_return Fail("outer: " + r.error());
    co_return r.value() + 1;
}

Task<std::shared_ptr<Resource>> Await(std::shared_ptr<LoadRequest> request, bool* freed,
                                      std::vector<std::string>* trail) {
    // Lives in the coroutine frame, so the flag is set when the body ends or when a suspended
    // frame is destroyed. The pointers passed in must therefore outlive the task.
    FrameGuard guard(freed);
    trail->push_back("before");
    auto resource = co_await request;
    trail->push_back("after");
    co_return resource;
}

Task<void> StopEarly(bool* freed, bool* ranPast) {
    FrameGuard guard(freed);
    // Awaiting a Fail ends the coroutine at this point with that error; the next statement is
    // there to be skipped.
    co_await Fail("stopped");
    *ranPast = true;
}

Task<int> Throws() {
    throw std::runtime_error("dice fell off the table");
    // Never reached, but its co_return is what makes this function a coroutine. Without it the
    // exception would leave the call directly and would not be stored in the task.
    co_return 0;
}

// Every test compares against the number of live frames found at its start, not against zero, so
// frames that belong to something else do not disturb the result.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override { baseline = LiveTaskFrames(); }
    size_t baseline = 0;
    TestEngine engine;
};

TEST_F(TaskTest, RunsWithinTheCallWhenNothingWaits) {
    Task<int> t = AddOne(Answer());
    ASSERT_TRUE(t.IsDone());
    EXPECT_FALSE(t.Failed());
    EXPECT_EQ(t.Value(), 43);
    EXPECT_EQ(LiveTaskFrames(), baseline) << "finished frames free themselves";

    // A request that is already done, as a cached load is, does not suspend either.
    auto request = PendingRequest();
    request->Complete(SomeTemplate(), "");
    bool freed = false;
    std::vector<std::string> trail;
    // The request was completed beforehand, so both trail entries are written before this call
    // returns, with no engine frame in between.
    auto loaded = Await(request, &freed, &trail);
    EXPECT_TRUE(loaded.IsDone());
    EXPECT_EQ(trail, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(freed);
}

TEST_F(TaskTest, FailuresReachTheAwaiterAsMessages) {
    struct Case {
        const char* name;
        std::function<Task<int>()> make;
        std::string error;
    };
    // Each entry builds its task through a function, so the coroutine runs inside the loop, under
    // its own trace name.
    const std::vector<Case> cases = {
        {"co_return Fail", [] { return FailWith("no gold"); }, "no gold"},
        {"through an awaiting task", [] { return AddOne(FailWith("no gold")); }, "outer: no gold"},
        {"exception", [] { return Throws(); }, "dice fell off the table"},
        {"exception through an awaiting task", [] { return AddOne(Throws()); }, "outer: dice fell off the table"},
        {"ready-made failure", [] { return AddOne(Task<int>::FromFailure("broken")); }, "outer: broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> t = c.make();
        ASSERT_TRUE(t.IsDone());
        EXPECT_TRUE(t.Failed());
        EXPECT_EQ(t.Error(), c.error);
        int calls = 0;
        t.OnDone([&] { ++calls; });  // already done: at once
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

TEST_F(TaskTest, AwaitedFailureEndsAVoidTaskAndFreesItsLocals) {
    bool freed = false, ranPast = false;
    Task<void> t = StopEarly(&freed, &ranPast);
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(t.Error(), "stopped");
    EXPECT_TRUE(freed);
    EXPECT_FALSE(ranPast);
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

TEST_F(TaskTest, ResumesOnTheMainThreadWhenTheLoadArrivesInALaterFrame) {
    engine->Res().WaitForWorker();
    // Has no captures and takes everything as parameters, which are copied into the coroutine
    // frame; captures would stay in the lambda object and have to outlive each suspension.
    auto body = [](std::shared_ptr<LoadRequest> request, bool* onMain) -> Task<std::string> {
        auto resource = co_await request;
        *onMain = Engine::Get().IsMainThread();
        if (!resource) co_return Fail(request->Error());
        co_return resource->path;
    };
    bool onMain = false;
    Task<std::string> t = body(engine->Res().LoadAsync(ResourceKind::Template, "Scenes/Missing"), &onMain);
    EXPECT_FALSE(t.IsDone());
    int done = 0;
    t.OnDone([&] { ++done; });
    engine->Res().WaitForWorker();
    // The worker has finished by now, yet the result still waits for a tick; only that tick
    // delivers it and resumes the coroutine.
    EXPECT_FALSE(t.IsDone()) << "the worker hands over to the main thread, it does not resume anyone";
    engine.Frames(1);
    ASSERT_TRUE(t.IsDone());
    EXPECT_TRUE(onMain);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t.Error(), "no Template at \"Scenes/Missing\" (looked for Scenes/Missing.json)");
}

TEST_F(TaskTest, DroppedTaskStillRunsToTheEndAndFreesItsFrame) {
    auto request = PendingRequest();
    bool freed = false;
    std::vector<std::string> trail;
    Await(request, &freed, &trail);  // fire and forget
    // The returned task is already gone, but the suspended frame still counts as one, so dropping
    // the handle does not cancel the work.
    EXPECT_EQ(LiveTaskFrames(), baseline + 1);
    EXPECT_FALSE(freed);
    request->Complete(SomeTemplate(), "");
    EXPECT_EQ(trail, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

// Task handles can be copied and share one result. Completing the request resumes the shared
// coroutine, and its end in turn resumes both waiters, all inside the Complete call.
TEST_F(TaskTest, TwoCoroutinesAwaitingOneTaskBothResume) {
    auto request = PendingRequest();
    bool freed = false;
    std::vector<std::string> trail;
    Task<std::shared_ptr<Resource>> shared = Await(request, &freed, &trail);
    auto path = [](Task<std::shared_ptr<Resource>> t) -> Task<std::string> {
        auto r = co_await t;
        co_return r.value()->path;
    };
    Task<std::string> a = path(shared), b = path(shared);
    EXPECT_FALSE(a.IsDone());
    request->Complete(SomeTemplate(), "");
    ASSERT_TRUE(a.IsDone() && b.IsDone());
    EXPECT_EQ(a.Value(), "Prefabs/Anything");
    EXPECT_EQ(b.Value(), "Prefabs/Anything");
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

TEST_F(TaskTest, NextFrameResumesAtTheStartOfTheNextTick) {
    auto body = [](int* step) -> Task<void> {
        *step = 1;
        co_await NextFrame();
        *step = 2;
    };
    int step = 0;
    Task<void> t = body(&step);
    // The first step ran within the call; the second needs a tick.
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(t.IsDone());
    engine.Frames(1);
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(t.IsDone());
}

// Does not use the fixture, because the engine has to be destroyed in the middle of the test, and
// the baseline must be read before that engine exists.
TEST(TaskShutdownTest, WaitingTasksAreFreedWithoutResumingWhenTheEngineGoes) {
    const size_t baseline = LiveTaskFrames();
    // Declared outside the engine's block because the guards write to these flags while the engine
    // is being torn down.
    bool freedOnRequest = false, freedOnFrame = false, freedOnOwner = false, resumed = false, notified = false;
    std::vector<std::string> trail;
    {
        TestEngine engine;
        auto waitFrame = [](bool* freed, bool* resumed) -> Task<void> {
            FrameGuard guard(freed);
            co_await NextFrame();
            *resumed = true;
        };
        auto waitOwner = [](Component* owner, bool* freed, bool* resumed) -> Task<void> {
            FrameGuard guard(freed);
            co_await NextFrame(*owner);
            *resumed = true;
        };
        // A load that is read but never delivered, a frame that never comes, an owner that goes first.
        auto pending =
            Await(engine->Res().LoadAsync(ResourceKind::Template, "Scenes/Missing"), &freedOnRequest, &trail);
        // A task that is freed without finishing must not report completion either, so this
        // callback has to stay silent.
        pending.OnDone([&] { notified = true; });
        waitFrame(&freedOnFrame, &resumed);
        Node* owner = engine->CurrentScene().CreateRoot("owner");
        Component* c = owner->AttachComponent(std::make_unique<Component>(), true);
        waitOwner(c, &freedOnOwner, &resumed);
        Node::Destroy(owner);
        engine->Res().WaitForWorker();
        // Three suspended frames: one on the load, one on the next frame and one on the owner,
        // which is still held although its node has been told to go. No tick runs in this block,
        // so none of them may resume.
        EXPECT_EQ(LiveTaskFrames(), baseline + 3);
    }
    EXPECT_TRUE(freedOnRequest && freedOnFrame && freedOnOwner);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(notified);
    EXPECT_EQ(trail, (std::vector<std::string>{"before"}));
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

}  // namespace

namespace {

// Records which way the awaited task ended. A failure is only noted, so this task itself still
// succeeds.
Task<void> AwaitVoid(Task<void> inner, std::vector<std::string>* trail) {
    trail->push_back("before");
    Result<void> r = co_await inner;
    trail->push_back(r ? "after" : "failed");
}

// Completed makes a task that is done from the start, so OnDone calls back at once and the awaiter
// passes straight through without suspending.
TEST_F(TaskTest, AReadyMadeVoidTaskIsDoneAndAnAwaiterGoesOnWithinTheCall) {
    Task<void> done = Task<void>::Completed();
    EXPECT_TRUE(done.IsDone());
    EXPECT_FALSE(done.Failed());
    int calls = 0;
    done.OnDone([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    std::vector<std::string> trail;
    Task<void> outer = AwaitVoid(done, &trail);
    EXPECT_TRUE(outer.IsDone());
    EXPECT_FALSE(outer.Failed());
    EXPECT_EQ(trail, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(LiveTaskFrames(), baseline);
}

}  // namespace
