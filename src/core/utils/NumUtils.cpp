#include "core/utils/NumUtils.hpp"

#include <cmath>
#include <random>

#include "core/utils/Random.hpp"

namespace core {

int32_t NumUtils::RandomInt(int32_t min, int32_t max) {
    // An empty (or reversed) range has nothing to draw from; the distribution would be undefined.
    if (max <= min) return min;
    std::mt19937_64 gen(Random::FreshSeed());
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(d(gen));
}

float NumUtils::Distance2D(engine::Vec3 a, engine::Vec3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace core
