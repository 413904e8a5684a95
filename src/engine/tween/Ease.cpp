/*
 * Turns a tween's linear progress into eased progress. Evaluate settles both ends itself and
 * passes only values strictly between 0 and 1 to Curve, which applies the formula for the Ease
 * value.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackC1 = 1.70158f;
// The difference of 1 makes InBack reach 1 at t = 1 and OutBack start from 0 at t = 0.
constexpr float BackC3 = BackC1 + 1.0f;

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // u falls from 1 to 0 over the second half, so the halves meet at 0.5; t = 0.75 gives
            // 0.875.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InBack:
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // Overshoots 1 before settling: t = 0.5 gives about 1.088.
            return 1.0f + BackC3 * u * u * u + BackC1 * u * u;
        }
    }
    return t;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact so a finished tween lands on its end value whatever the curve's rounding.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

}  // namespace engine
