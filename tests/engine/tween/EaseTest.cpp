/*
 * Checks the easing function against a table of curves. Every test but the last walks the whole
 * table, so a new curve is covered by adding a row. Inner points are compared with a small
 * tolerance, while both ends, and progress outside the range, must be exact. The last test samples
 * the two back curves finely to measure their overshoot.
 */
#include "engine/tween/Ease.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using engine::Ease;
using engine::Evaluate;

namespace {

struct Curve {
    const char* name;
    Ease ease;
    float at[3];  // reference values at t = 0.25, 0.5, 0.75 (Penner's formulas, back overshoot 1.70158)
};

// Default repeats the OutQuad row, which ties the two together: changing what Default means breaks
// this table.
const std::vector<Curve> Curves = {
    {"Linear", Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},
    {"InSine", Ease::InSine, {0.076120f, 0.292893f, 0.617317f}},
    {"OutSine", Ease::OutSine, {0.382683f, 0.707107f, 0.923880f}},
    {"InOutSine", Ease::InOutSine, {0.146447f, 0.500000f, 0.853553f}},
    {"InQuad", Ease::InQuad, {0.062500f, 0.250000f, 0.562500f}},
    {"OutQuad", Ease::OutQuad, {0.437500f, 0.750000f, 0.937500f}},
    {"Default", Ease::Default, {0.437500f, 0.750000f, 0.937500f}},  // the library's default is out-quad
    {"InOutQuad", Ease::InOutQuad, {0.125000f, 0.500000f, 0.875000f}},
    {"InCubic", Ease::InCubic, {0.015625f, 0.125000f, 0.421875f}},
    {"OutCubic", Ease::OutCubic, {0.578125f, 0.875000f, 0.984375f}},
    {"InOutCubic", Ease::InOutCubic, {0.062500f, 0.500000f, 0.937500f}},
    {"InBack", Ease::InBack, {-0.064137f, -0.087698f, 0.182590f}},
    {"OutBack", Ease::OutBack, {0.817410f, 1.087698f, 1.064137f}},
};

TEST(EaseTest, EveryCurveMatchesItsReferenceValues) {
    for (const Curve& c : Curves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at[0], 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at[1], 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at[2], 2e-6f);
    }
}

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    // A finished tween must land on its end value, not a rounding error away from it.
    for (const Curve& c : Curves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Curve& c : Curves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
        // Every comparison with NaN is false, so a plain clamp can let it through; it has to count
        // as no progress and not spread into positions.
        EXPECT_EQ(Evaluate(c.ease, nan), 0.0f);
    }
}

TEST(EaseTest, BackCurvesOvershootByTheUsualAmount) {
    // In-back dips to about -0.1 near t = 0.42; out-back mirrors it above 1.
    float lowest = 0, highest = 1;
    // Steps of 0.001 are fine enough to meet the turning point. For in-back at t = 0.5 the value
    // is 0.25 * (2.70158 * 0.5 - 1.70158), about -0.0877; it is lowest a little earlier, at about
    // -0.1.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
    }
    EXPECT_NEAR(lowest, -0.100004f, 1e-4f);
    EXPECT_NEAR(highest, 1.100004f, 1e-4f);
}

}  // namespace
