#pragma once

namespace engine {

// Easing curves. Default is what a tween gets when none is set (out-quad).
enum class Ease {
    Default,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
};

// Progress on the curve at t, t clamped to [0, 1]. 0 and 1 map to exactly 0 and 1;
// the back curves overshoot by the usual 1.70158.
float Evaluate(Ease ease, float t);

}  // namespace engine
