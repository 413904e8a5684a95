/*
 * Checks what the pulse, float and breath effects do to a node's scale and position over time. The
 * fixture owns the engine and the time reached so far; a test makes a node, starts an effect,
 * moves on with RunTo and reads the node's local transform. RunTo takes absolute times, so they
 * must not decrease within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/utils/CommonUtils.hpp"
#include "core/effects/TweenEffects.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "support/TestEngine.hpp"

using core::CommonUtils;
using core::TweenEffects;

namespace {

constexpr float Step = 0.01f;

class TweenEffectsTest : public ::testing::Test {
protected:
    engine::Node* MakeNode() { return engine->CurrentScene().CreateRoot("n"); }
    // Runs to `until` seconds since the start of the test, in small frames.
    void RunTo(double until) {
        engine.Run(until - elapsed, Step);
        elapsed = until;
    }
    testing_support::TestEngine engine;
    double elapsed = 0;
};

TEST_F(TweenEffectsTest, PulseScaleGrowsThenPulsesBetweenTheGrownAndTheStartingScale) {
    engine::Node* n = MakeNode();
    CommonUtils::PulseScale(n);
    struct Sample {
        double at;
        float x, z;
    } samples[] = {{0.3, 1.1f, 1}, {0.9, 1.0f, 1}, {1.5, 1.1f, 1}, {2.1, 1.0f, 1}};
    // Growth takes 0.3 s and each half pulse 0.6 s, hence 0.3, 0.9, 1.5 and 2.1. The extra frame
    // lets a segment ending exactly there finish.
    for (const auto& s : samples) {
        RunTo(s.at + Step);
        EXPECT_NEAR(n->LocalScale().x, s.x, 0.01) << s.at;
        EXPECT_NEAR(n->LocalScale().y, s.x, 0.01) << s.at;
        EXPECT_FLOAT_EQ(n->LocalScale().z, s.z) << s.at;
    }
    float lo = 9, hi = 0;
    // 200 frames of 0.01 s cover 2 s, more than one whole 1.2 s pulse, so both extremes are met.
    for (int i = 0; i < 200; ++i) {
        engine->Tick(Step);
        lo = std::min(lo, n->LocalScale().x);
        hi = std::max(hi, n->LocalScale().x);
    }
    EXPECT_GT(lo, 0.999f);
    EXPECT_LT(hi, 1.101f);
}

TEST_F(TweenEffectsTest, PulseScaleStoppedMidGrowPulsesFromWhereItStopped) {
    engine::Node* n = MakeNode();
    CommonUtils::PulseScale(n);
    RunTo(0.15);
    engine->Tweens().KillTarget(n);
    const float c = n->LocalScale().x;
    EXPECT_GT(c, 1.0f);
    EXPECT_LT(c, 1.1f);
    // The pulse moves by -0.1 from the stopped scale instead of returning to 1: stopped at 1.05,
    // it would reach 0.95.
    RunTo(0.15 + 0.6 + 2 * Step);
    EXPECT_NEAR(n->LocalScale().x, c - 0.1f, 0.01);
}

TEST_F(TweenEffectsTest, PulseScaleOnANodeDestroyedMidGrowStartsNothing) {
    engine::Node* n = MakeNode();
    CommonUtils::PulseScale(n);
    RunTo(0.1);
    engine::Node::Destroy(n);
    // 0.5 s is past the 0.3 s growth, when the pulse would have started.
    RunTo(0.5);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 0u);
}

TEST_F(TweenEffectsTest, PlayFloatBobsTenUnitsUpAndBack) {
    engine::Node* n = MakeNode();
    n->SetLocalPosition({7, 200, 0});
    TweenEffects::PlayFloat(n);
    RunTo(0.3 + Step);
    EXPECT_NEAR(n->LocalPosition().y, 210, 0.1);
    RunTo(0.6 + Step);
    EXPECT_NEAR(n->LocalPosition().y, 200, 0.1);
    RunTo(0.9 + Step);
    EXPECT_NEAR(n->LocalPosition().y, 210, 0.1);
    EXPECT_FLOAT_EQ(n->LocalPosition().x, 7);
}

TEST_F(TweenEffectsTest, EachEffectFirstStopsTheNodesTweensWhereTheyStand) {
    engine::Node* n = MakeNode();
    n->SetLocalPosition({0, 200, 0});
    TweenEffects::PlayFloat(n);
    RunTo(0.15);
    const float y = n->LocalPosition().y;
    TweenEffects::PlayBreath(n);
    // PlayBreath starts at 0.15, so its peak falls at 0.45 and its return at 0.75, while y stays
    // exactly where the float was stopped.
    RunTo(0.45 + Step);
    EXPECT_FLOAT_EQ(n->LocalPosition().y, y);
    EXPECT_NEAR(n->LocalScale().x, 1.1f, 0.01);
    RunTo(0.75 + 2 * Step);
    EXPECT_NEAR(n->LocalScale().z, 1.0f, 0.01);
}

}  // namespace
