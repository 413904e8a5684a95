#pragma once

#include <cstdint>

namespace core {

class TimeUtils {
public:
    // Milliseconds since 1970-01-01 00:00:00 UTC; no time zone involved.
    static int64_t NowMillis();
};

}  // namespace core
