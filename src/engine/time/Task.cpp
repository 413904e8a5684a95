#include "engine/time/Task.hpp"

#include <cassert>

#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {
namespace {
// Main thread only, like everything a task touches.
detail::FrameLink* firstFrame = nullptr;
size_t frameCount = 0;
}  // namespace

namespace detail {

void LinkFrame(FrameLink& link) {
    link.prev = nullptr;
    link.next = firstFrame;
    if (firstFrame) firstFrame->prev = &link;
    firstFrame = &link;
    ++frameCount;
}

void UnlinkFrame(FrameLink& link) {
    if (link.prev)
        link.prev->next = link.next;
    else if (firstFrame == &link)
        firstFrame = link.next;
    else
        return;  // never linked
    if (link.next) link.next->prev = link.prev;
    link.prev = link.next = nullptr;
    --frameCount;
}

std::coroutine_handle<> TaskStateBase::Finish() noexcept {
    done = true;
    // Callbacks may add callbacks or await again; they see a finished task and run at once.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(onDone);
    const std::coroutine_handle<> next = std::exchange(continuation, {});
    for (auto& fn : callbacks)
        if (fn) fn();
    return next ? next : std::noop_coroutine();
}

void TaskStateBase::AddOnDone(std::function<void()> fn) {
    if (!fn) return;
    if (done) {
        fn();
        return;
    }
    onDone.push_back(std::move(fn));
}

void TaskStateBase::Await(std::coroutine_handle<> h) {
    if (!continuation) {
        continuation = h;
        return;
    }
    // A second coroutine awaiting the same task resumes from its callbacks.
    onDone.push_back([h] { h.resume(); });
}

}  // namespace detail

size_t LiveTaskFrames() {
    return frameCount;
}

void DestroySuspendedTasks() {
    // Destroying a frame unlinks it; locals of one frame may hold tasks of others, which is fine
    // because a state never owns a frame.
    while (firstFrame) firstFrame->handle.destroy();
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    // The owner's scene runs it; without an owner, the main loop's queue.
    SceneHost* host = owner_ && owner_->GetNode() ? owner_->GetNode()->Host() : SceneHost::Main();
    assert(host && "a frame to wait for");
    if (!host) return;
    if (owner_) {
        host->DelayCall(owner_, 0, [h] { h.resume(); });
        return;
    }
    host->Post([h] { h.resume(); });
}

}  // namespace engine
