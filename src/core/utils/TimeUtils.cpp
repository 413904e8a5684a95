/*
 * Reads the system's wall clock, which can step backwards when adjusted.
 */
#include "core/utils/TimeUtils.hpp"

#include <chrono>

namespace core {

int64_t TimeUtils::NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace core
