/*
 * Keeps one process-wide pacing factor, clamped when set, so that Scaled never divides by zero.
 */
#include "core/utils/GameSpeed.hpp"

#include <algorithm>
#include <cmath>

namespace core {
namespace {
float factor = 1.0f;
}

float GameSpeed::Factor() {
    return factor;
}

void GameSpeed::SetFactor(float value) {
    if (std::isnan(value)) return;
    factor = std::clamp(value, MinFactor, MaxFactor);
}

}  // namespace core
