#pragma once
// The text the preference writer stores with counter n; the kill test checks it against the counter.
#include <cstdint>
#include <string>

namespace testing_support {
// Large enough that a save spans many pages: a torn write would show.
inline std::string PrefsPattern(int32_t n) {
    std::string s;
    const std::string unit = "generation-" + std::to_string(n) + ";";
    while (s.size() < 16 * 1024) s += unit;
    return s;
}
}  // namespace testing_support
