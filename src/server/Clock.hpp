#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// Milliseconds on a monotonic clock. Rooms read time only through this, so tests drive deadlines and grace
// periods without waiting for them.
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

}  // namespace server
