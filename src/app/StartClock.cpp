#include "app/StartClock.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

namespace app {
namespace {

const auto programStart = std::chrono::steady_clock::now();

#if defined(__linux__)
// The process's start in clock ticks since boot: field 22 of /proc/self/stat, counted after the name, which
// is in parentheses and may hold spaces. Negative when it cannot be read.
double StartSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) return -1;
    try {
        return std::stod(field) / static_cast<double>(hz);
    } catch (...) {
        return -1;
    }
}
#endif

}  // namespace

double SecondsSinceProcessStart() {
#if defined(__linux__)
    timespec now{};
    const double start = StartSinceBoot();
    if (start >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double since = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
        if (since >= 0) return since;
    }
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

}  // namespace app
