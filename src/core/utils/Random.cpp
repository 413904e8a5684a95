/*
 * Serves random draws from one state, built on first use and shared by the whole process. Range
 * draws advance its platform generator, while FreshSeed takes seeds from a fixed sequence or from
 * system entropy. Under a fixed seed, results repeat only if the calls come in the same order.
 */
#include "core/utils/Random.hpp"

#include <random>

namespace core {
namespace {

struct State {
    bool fixed = false;
    std::mt19937_64 seeds;    // the seed sequence while fixed
    std::mt19937 platform;    // the shared generator
    State() { Reseed(); }
    void Reseed() {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        platform.seed(seq);
    }
};

State& Get() {
    static State state;
    return state;
}

uint64_t Entropy() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

int32_t Random::PlatformRange(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> d(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int32_t>(d(Get().platform));
}

float Random::PlatformRangeFloat(float minInclusive, float maxInclusive) {
    // The negated test also sends a NaN bound here, before it can reach the distribution.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    const float v = d(Get().platform);
    return v > maxInclusive ? maxInclusive : v;
}

uint64_t Random::FreshSeed() {
    State& s = Get();
    return s.fixed ? s.seeds() : Entropy();
}

void Random::FixSeed(uint64_t seed) {
    State& s = Get();
    s.fixed = true;
    s.seeds.seed(seed);
    // Folds the high half into the low one, so seeds differing only above bit 31 still start
    // different sequences.
    s.platform.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
}

void Random::Unfix() {
    State& s = Get();
    s.fixed = false;
    s.Reseed();
}

bool Random::IsFixed() { return Get().fixed; }

}  // namespace core
