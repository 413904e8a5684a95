#pragma once

#include <cstdint>

namespace core {

// Where every random draw of the game comes from. FixSeed makes all of them repeatable (replays, tests);
// without it the draws are seeded from the system's entropy, never from the clock.
class Random {
public:
    // The platform's shared generator: an integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    static int32_t PlatformRange(int32_t minInclusive, int32_t maxExclusive);
    // The shared generator: a float in [minInclusive, maxInclusive].
    static float PlatformRangeFloat(float minInclusive, float maxInclusive);
    // A new seed on every call, independent of the previous ones.
    static uint64_t FreshSeed();

    static void FixSeed(uint64_t seed);
    static void Unfix();
    static bool IsFixed();
};

}  // namespace core
