#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace engine {

// One-shot timers. Ids start at 1, so 0 can stand for "no timer". Schedule, Cancel and IsPending are
// called on the main thread, and every expiry runs there, never after its timer was cancelled.
class TimerService {
public:
    virtual ~TimerService();
    // onExpire runs on the main thread, at the start of a frame, once dueMs milliseconds have passed.
    virtual uint64_t Schedule(uint32_t dueMs, std::function<void()> onExpire) = 0;
    // Harmless for an unknown, expired or already cancelled id.
    virtual void Cancel(uint64_t id) = 0;
    // True from Schedule until the expiry has run or the timer was cancelled.
    virtual bool IsPending(uint64_t id) const = 0;
    // The engine calls it at the start of each frame with its unscaled clock.
    virtual void OnFrame(double unscaledNowMs) { (void)unscaledNowMs; }
    // Milliseconds of the unscaled frame clock until OnFrame has an expiry to run; infinity for timers that
    // hand their expiries over by themselves.
    virtual double NextDueInMs() const;
};

// Wall-clock timers on a thread of their own. An expiry is posted to the main thread, and dropped there
// if the timer was cancelled after the thread fired it. Destruction joins the thread; nothing runs after.
class ThreadTimer : public TimerService {
public:
    // Thread-safe hand-over to the main thread; called on the timer thread, it must not call back into the timer.
    using Poster = std::function<void(std::function<void()>)>;

    explicit ThreadTimer(Poster post);
    ~ThreadTimer() override;
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    uint64_t Schedule(uint32_t dueMs, std::function<void()> onExpire) override;
    void Cancel(uint64_t id) override;
    bool IsPending(uint64_t id) const override;
    // Fired on the thread and handed to the main thread, expiry not run yet (for tests of that window).
    bool HasFired(uint64_t id) const;

private:
    struct State;
    void Run();

    Poster post_;
    std::shared_ptr<State> state_;  // posted expiries hold it weakly, so they outlive the service harmlessly
    std::thread thread_;
};

// Timers on the engine's unscaled frame clock (tests, tools): an expiry runs in OnFrame, in the first frame
// whose unscaled time has reached the due time, whatever the time scale.
class VirtualTimer : public TimerService {
public:
    explicit VirtualTimer(double nowMs = 0) : nowMs_(nowMs) {}

    uint64_t Schedule(uint32_t dueMs, std::function<void()> onExpire) override;
    void Cancel(uint64_t id) override;
    bool IsPending(uint64_t id) const override;
    void OnFrame(double unscaledNowMs) override;
    double NextDueInMs() const override;

private:
    struct Entry {
        double dueMs;
        std::function<void()> onExpire;
    };
    double nowMs_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Entry> timers_;
};

}  // namespace engine
