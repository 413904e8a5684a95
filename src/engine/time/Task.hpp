#pragma once

#include <cassert>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/time/Coroutine.hpp"
#include "engine/time/TaskFwd.hpp"

namespace engine {

class Component;

// Why an asynchronous operation ended without its value.
// In a Task<T>: co_return Fail("why"). In a Task<void> (which cannot co_return a value): co_await Fail("why").
struct Failure {
    std::string message;

    // Awaiting a failure ends the coroutine there: its locals are destroyed and the task fails.
    bool await_ready() const noexcept { return false; }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) noexcept;
    void await_resume() const noexcept {}
};
inline Failure Fail(std::string message) {
    return Failure{std::move(message)};
}

// What `co_await task` gives: the value, or the failure's message.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure f) : error_(std::move(f.message)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() {
        assert(ok() && "value of a failed result");
        return *value_;
    }
    const T& value() const {
        assert(ok() && "value of a failed result");
        return *value_;
    }
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure f) : failed_(true), error_(std::move(f.message)) {}
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

// Frames still alive (running or waiting). Tests use it to see that finished tasks freed themselves.
size_t LiveTaskFrames();
// Frees every task frame that is still waiting, without resuming it or calling anyone back.
// The engine calls it at shutdown, once nothing can deliver their wake-ups any more.
void DestroySuspendedTasks();

namespace detail {

// Every frame links itself into one list while alive, so that shutdown can free the waiting ones.
struct FrameLink {
    FrameLink* prev = nullptr;
    FrameLink* next = nullptr;
    coro::coroutine_handle<> handle;
};
void LinkFrame(FrameLink& link);
void UnlinkFrame(FrameLink& link);

struct TaskStateBase {
    bool done = false;
    bool failed = false;
    std::string error;
    coro::coroutine_handle<> continuation;  // the coroutine awaiting this task, if any
    std::vector<std::function<void()>> onDone;

    // Marks the task done, calls the OnDone callbacks, and gives the awaiting coroutine to resume.
    coro::coroutine_handle<> Finish() noexcept;
    void AddOnDone(std::function<void()> fn);
    void Await(coro::coroutine_handle<> h);
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Ends a frame: the frame is freed first (its locals go before anyone hears of the end), then the
// state tells its listeners and hands over to the awaiting coroutine (symmetric transfer, no stack growth).
template <class P>
coro::coroutine_handle<> EndFrame(coro::coroutine_handle<P> h) noexcept {
    auto state = h.promise().state;
    h.destroy();
    return state->Finish();
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) noexcept {
        return EndFrame(h);
    }
    void await_resume() const noexcept {}
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    FrameLink link;

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() { UnlinkFrame(link); }

    // Eager: the body runs inside the call up to its first real wait.
    coro::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    // Nothing escapes into the frame loop: an exception fails the task with its message.
    void unhandled_exception() noexcept {
        state->failed = true;
        try {
            throw;
        } catch (const std::exception& e) {
            state->error = e.what();
        } catch (...) {
            state->error = "unknown exception";
        }
    }
    void SetFailure(Failure f) {
        state->failed = true;
        state->error = std::move(f.message);
    }
};

template <class T>
struct Promise;

}  // namespace detail

// An eager coroutine task. The Task object only watches the operation: dropping it neither stops
// nor leaks the coroutine, whose frame frees itself when it ends (fire and forget).
// Everything happens on the main thread; a coroutine resumes where its awaited thing completes.
template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;

    Task() = default;  // empty: never done
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

    // A task that is already done (for operations that finish without a coroutine).
    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromValue(U value) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->value.emplace(std::move(value));
        s->done = true;
        return Task(std::move(s));
    }
    // A task without a value that is already done (an operation that had nothing to wait for).
    template <class U = T>
    requires std::is_void_v<U> static Task Completed() {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->done = true;
        return Task(std::move(s));
    }
    static Task FromFailure(std::string message) {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->failed = true;
        s->error = std::move(message);
        s->done = true;
        return Task(std::move(s));
    }

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool Failed() const { return state_ && state_->done && state_->failed; }
    const std::string& Error() const {
        static const std::string none;
        return state_ ? state_->error : none;
    }
    template <class U = T>
    requires(!std::is_void_v<U>) U& Value() const {
        assert(IsDone() && !Failed() && "value of a task that has none");
        return *state_->value;
    }
    // Runs fn once when the task ends (success or failure), on the main thread; at once if it already has.
    void OnDone(std::function<void()> fn) const {
        assert(state_ && "OnDone on an empty task");
        state_->AddOnDone(std::move(fn));
    }

    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool move;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(coro::coroutine_handle<> h) { state->Await(h); }
        Result<T> await_resume() {
            if (state->failed) return Failure{state->error};
            if constexpr (std::is_void_v<T>) {
                return Result<void>();
            } else {
                if (move) return Result<T>(std::move(*state->value));
                return Result<T>(*state->value);
            }
        }
    };
    Awaiter operator co_await() const& {
        assert(state_ && "awaiting an empty task");
        return Awaiter{state_, false};
    }
    Awaiter operator co_await() && {
        assert(state_ && "awaiting an empty task");
        return Awaiter{std::move(state_), true};
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
struct Promise : PromiseBase<T> {
    Promise() {
        this->link.handle = coro::coroutine_handle<Promise>::from_promise(*this);
        LinkFrame(this->link);
    }
    Task<T> get_return_object() { return Task<T>(this->state); }
    void return_value(T value) { this->state->value.emplace(std::move(value)); }
    void return_value(Failure f) { this->SetFailure(std::move(f)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Promise() {
        link.handle = coro::coroutine_handle<Promise>::from_promise(*this);
        LinkFrame(link);
    }
    Task<void> get_return_object() { return Task<void>(state); }
    void return_void() {}
};

}  // namespace detail

template <class P>
coro::coroutine_handle<> Failure::await_suspend(coro::coroutine_handle<P> h) noexcept {
    // This awaiter lives in the frame that is about to be freed: move the message out first.
    h.promise().SetFailure(Failure{std::move(message)});
    return detail::EndFrame(h);
}

// Resumes the coroutine at the start of the next frame (through the engine's main-thread queue).
// With an owner, it resumes in the next frame's delayed calls instead, and never if the owner is
// destroyed first: then the frame waits until shutdown frees it.
class NextFrame {
public:
    NextFrame() = default;
    explicit NextFrame(Component& owner) : owner_(&owner) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}

private:
    Component* owner_ = nullptr;
};

}  // namespace engine
