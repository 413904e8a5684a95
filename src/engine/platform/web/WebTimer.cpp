/*
 * Runs callbacks after a delay in two steps: the browser timeout only posts a task, and that task
 * runs the callback. An entry stays in the map through both steps, so erasing it stops the
 * callback at either one.
 */
#include "engine/platform/web/WebTimer.hpp"

#include <emscripten/eventloop.h>

namespace engine {

WebTimer::WebTimer(Poster post) : post_(std::move(post)), self_(std::make_shared<WebTimer*>(this)) {}

WebTimer::~WebTimer() {
    for (const auto& [id, t] : timers_) {
        // A null `fired` means the timeout already ran and OnTimeout freed the record.
        if (!t.fired) continue;
        emscripten_clear_timeout(t.timeout);
        delete t.fired;
    }
}

uint64_t WebTimer::Schedule(uint32_t dueMs, std::function<void()> onExpire) {
    const uint64_t id = nextId_++;
    auto* fired = new Fired{this, id};
    const int timeout = emscripten_set_timeout(&WebTimer::OnTimeout, static_cast<double>(dueMs), fired);
    // Storing the entry after setting the timeout is fine even for 0 ms: the browser calls back
    // only once this code has returned to its event loop.
    timers_[id] = {timeout, fired, std::move(onExpire)};
    return id;
}

void WebTimer::Cancel(uint64_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    if (it->second.fired) {
        emscripten_clear_timeout(it->second.timeout);
        delete it->second.fired;
    }
    timers_.erase(it);
}

// Stays true after the timeout fires, until the posted task takes the entry out.
bool WebTimer::IsPending(uint64_t id) const {
    return timers_.count(id) != 0;
}

void WebTimer::OnTimeout(void* data) {
    std::unique_ptr<Fired> fired(static_cast<Fired*>(data));
    fired->timer->Expire(fired->id);
}

void WebTimer::Expire(uint64_t id) {
    auto pending = timers_.find(id);
    if (pending == timers_.end()) return;
    pending->second.fired = nullptr;  // the timeout frees it
    post_([self = std::weak_ptr<WebTimer*>(self_), id] {
        auto owner = self.lock();
        if (!owner) return;
        WebTimer& timer = **owner;
        auto it = timer.timers_.find(id);
        if (it == timer.timers_.end()) return;  // cancelled after it fired
        auto fn = std::move(it->second.onExpire);
        // Erased before the call, so the callback sees its own id as no longer pending and may
        // schedule or cancel freely.
        timer.timers_.erase(it);
        if (fn) fn();
    });
}

}  // namespace engine
