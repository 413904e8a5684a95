#pragma once

#include <functional>
#include <memory>

#include "engine/data/Resources.hpp"
#include "engine/time/Coroutine.hpp"

namespace core {

// Adapts a platform load request to co_await: the continuation runs on the main thread when it finishes.
class ResRequestAwaiter {
public:
    explicit ResRequestAwaiter(std::shared_ptr<engine::LoadRequest> request);

    bool IsCompleted() const { return request && request->IsDone(); }
    // Replaces an earlier continuation.
    void OnCompleted(std::function<void()> continuation);
    // Nothing: the loaded resource is read from the request.
    void GetResult() const {}

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(engine::coro::coroutine_handle<> h) {
        OnCompleted([h]() mutable { h.resume(); });
    }
    void await_resume() const { GetResult(); }

    std::shared_ptr<engine::LoadRequest> request;

private:
    // Shared with the request's notification, which may outlive this awaiter (a frame freed at shutdown).
    struct Slot {
        std::function<void()> continuation;
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace core
