#include "engine/time/Timer.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace engine {

TimerService::~TimerService() = default;

double TimerService::NextDueInMs() const {
    return std::numeric_limits<double>::infinity();
}

// ---- ThreadTimer

struct ThreadTimer::State {
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point due;
        std::function<void()> onExpire;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    uint64_t nextId = 1;
    std::map<uint64_t, Entry> waiting;                // not fired yet
    std::set<std::pair<Clock::time_point, uint64_t>> order;  // waiting, soonest first
    std::map<uint64_t, std::function<void()>> fired;  // fired on the thread, expiry not run yet

    // Main thread. The callback leaves the map under the lock and runs outside it, so it may schedule and cancel.
    void RunExpiry(uint64_t id) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex);
            auto it = fired.find(id);
            if (it == fired.end()) return;  // cancelled in between
            fn = std::move(it->second);
            fired.erase(it);
        }
        if (fn) fn();
    }
};

ThreadTimer::ThreadTimer(Poster post) : post_(std::move(post)), state_(std::make_shared<State>()) {
    thread_ = std::thread([this] { Run(); });
}

ThreadTimer::~ThreadTimer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    thread_.join();
    // Callbacks are destroyed here, on the main thread, and outside the lock: their captures may do anything.
    std::map<uint64_t, State::Entry> waiting;
    std::map<uint64_t, std::function<void()>> fired;
    {
        std::lock_guard lock(state_->mutex);
        waiting.swap(state_->waiting);
        fired.swap(state_->fired);
        state_->order.clear();
    }
}

uint64_t ThreadTimer::Schedule(uint32_t dueMs, std::function<void()> onExpire) {
    const auto due = State::Clock::now() + std::chrono::milliseconds(dueMs);
    uint64_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->waiting.emplace(id, State::Entry{due, std::move(onExpire)});
        state_->order.emplace(due, id);
    }
    state_->wake.notify_all();
    return id;
}

void ThreadTimer::Cancel(uint64_t id) {
    std::function<void()> dropped;  // destroyed outside the lock: its captures may do anything
    {
        std::lock_guard lock(state_->mutex);
        if (auto it = state_->waiting.find(id); it != state_->waiting.end()) {
            state_->order.erase({it->second.due, id});
            dropped = std::move(it->second.onExpire);
            state_->waiting.erase(it);
        } else if (auto f = state_->fired.find(id); f != state_->fired.end()) {
            dropped = std::move(f->second);
            state_->fired.erase(f);
        }
    }
}

bool ThreadTimer::IsPending(uint64_t id) const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting.count(id) || state_->fired.count(id);
}

bool ThreadTimer::HasFired(uint64_t id) const {
    std::lock_guard lock(state_->mutex);
    return state_->fired.count(id) > 0;
}

void ThreadTimer::Run() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    while (!s.stop) {
        if (s.order.empty()) {
            s.wake.wait(lock);
            continue;
        }
        const auto due = s.order.begin()->first;
        if (State::Clock::now() < due) {
            s.wake.wait_until(lock, due);
            continue;
        }
        // Everything due goes over, in due order; the callbacks stay here so that a cancel can still catch them.
        // Posting under the lock means "fired" always implies "handed over" (the poster never calls back in).
        const auto now = State::Clock::now();
        while (!s.order.empty() && s.order.begin()->first <= now) {
            const uint64_t id = s.order.begin()->second;
            s.order.erase(s.order.begin());
            auto it = s.waiting.find(id);
            s.fired.emplace(id, std::move(it->second.onExpire));
            s.waiting.erase(it);
            post_([weak = std::weak_ptr<State>(state_), id] {
                if (auto st = weak.lock()) st->RunExpiry(id);
            });
        }
    }
}

// ---- VirtualTimer

uint64_t VirtualTimer::Schedule(uint32_t dueMs, std::function<void()> onExpire) {
    const uint64_t id = nextId_++;
    timers_.emplace(id, Entry{nowMs_ + dueMs, std::move(onExpire)});
    return id;
}

void VirtualTimer::Cancel(uint64_t id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    auto dropped = std::move(it->second.onExpire);  // its captures may touch the timers again
    timers_.erase(it);
}

bool VirtualTimer::IsPending(uint64_t id) const { return timers_.count(id) > 0; }

double VirtualTimer::NextDueInMs() const {
    double in = std::numeric_limits<double>::infinity();
    for (const auto& [id, e] : timers_) in = std::min(in, std::max(0.0, e.dueMs - nowMs_));
    return in;
}

void VirtualTimer::OnFrame(double unscaledNowMs) {
    nowMs_ = unscaledNowMs;
    // Frame times add up float deltas; a nanosecond of slack keeps an exact 600 ms from slipping a frame.
    constexpr double Slack = 1e-6;
    std::vector<std::pair<double, uint64_t>> due;
    for (const auto& [id, e] : timers_)
        if (nowMs_ + Slack >= e.dueMs) due.emplace_back(e.dueMs, id);
    std::sort(due.begin(), due.end());
    // Timers scheduled by these expiries wait for a later frame; one cancelled by an earlier expiry is skipped.
    for (const auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        auto fn = std::move(it->second.onExpire);
        timers_.erase(it);
        if (fn) fn();
    }
}

}  // namespace engine
