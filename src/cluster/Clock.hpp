#pragma once

#include <chrono>
#include <cstdint>

namespace cluster {

// Milliseconds on the machine's monotonic clock. Lease deadlines and reconnect pauses read time only through this,
// so tests drive them; on one machine every process reads the same clock, so the lease logs of several nodes compare.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// A clock the owner moves by hand.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMs = 1'000'000) : now(startMs) {}
    int64_t NowMs() const override { return now; }
    void Advance(int64_t ms) { now += ms; }

private:
    int64_t now;
};

}  // namespace cluster
