#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/time/Timer.hpp"

namespace engine {

// One-shot timers on the page's own timeouts (the browser build has no threads). An expiry is handed to the
// main-thread queue like the desktop timer thread's, and dropped there if the timer was cancelled meanwhile.
class WebTimer : public TimerService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit WebTimer(Poster post);
    ~WebTimer() override;
    WebTimer(const WebTimer&) = delete;
    WebTimer& operator=(const WebTimer&) = delete;

    uint64_t Schedule(uint32_t dueMs, std::function<void()> onExpire) override;
    void Cancel(uint64_t id) override;
    bool IsPending(uint64_t id) const override;

private:
    struct Fired {
        WebTimer* timer;
        uint64_t id;
    };
    struct Pending {
        int timeout = 0;         // the page's timeout id; cleared timeouts never call back
        Fired* fired = nullptr;  // what the timeout carries, until it fires
        std::function<void()> onExpire;
    };
    static void OnTimeout(void* data);
    void Expire(uint64_t id);

    Poster post_;
    std::shared_ptr<WebTimer*> self_;  // expiries in the queue hold it weakly: none runs after destruction
    uint64_t nextId_ = 1;
    std::map<uint64_t, Pending> timers_;
};

}  // namespace engine
