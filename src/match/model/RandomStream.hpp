#pragma once

#include <cstdint>

namespace match::model {

// A counter-based generator: draw n of a stream depends only on (seed, n), so copying the value copies
// "where the draws stand" and a stream can be replayed from its seed.
struct RandomStream {
    uint64_t seed = 0;
    uint64_t counter = 0;

    static constexpr uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Seeds of independent streams derived from one (the matches of a run, the seats of a match).
    static constexpr uint64_t Derive(uint64_t seed, uint64_t index, uint64_t salt = 0) {
        return Mix(Mix(seed ^ (salt * 0xD6E8FEB86659FD93ull)) + (index + 1) * 0x9E3779B97F4A7C15ull);
    }

    uint64_t Next() { return Mix(seed + ++counter * 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, n) for 1 <= n <= 2^16 (multiply-shift on the high half; bias below n / 2^32).
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }

    bool operator==(const RandomStream&) const = default;
};

}  // namespace match::model
