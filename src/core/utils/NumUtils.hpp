#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/Math.hpp"

namespace core {

class NumUtils {
public:
    // Uniform in [min, max); min when min equals max. Every call draws from a freshly seeded generator.
    static int32_t RandomInt(int32_t min, int32_t max);
    // Distance in the x-y plane; z is ignored.
    static float Distance2D(engine::Vec3 a, engine::Vec3 b);

    static constexpr std::array<std::string_view, 62> Alphabet = {
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
        "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "A", "B", "C", "D", "E", "F",
        "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
};

}  // namespace core
