/*
 * Checks the values that tweens write: node properties through the factory functions, a
 * whole-number counter through accessors, and the integer interpolation by itself. The tween tests
 * step a test engine in quarter seconds, so the eased values at the sampled times can be worked
 * out by hand.
 */
#include "engine/tween/ValueTween.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

class ValueTweenTest : public ::testing::Test {
protected:
    TestEngine engine;
};

TEST_F(ValueTweenTest, NodeFactoriesAnimateTheirProperty) {
    struct Case {
        const char* name;
        std::function<TweenPtr(Node*)> make;
        std::function<float(Node*)> read;
        // Values at 0.5 s and 1 s. The half-way value is allowed rounding error, the end value has
        // to be exact.
        float half, end;
    };
    const std::vector<Case> cases = {
        {"MoveLocal",
         [](Node* n) {
             return MoveLocal(n, {10, 20, 30}, 1);
         },
         [](Node* n) { return n->LocalPosition().z; }, 15, 30},
        {"MoveLocalX", [](Node* n) { return MoveLocalX(n, 10, 1); }, [](Node* n) { return n->LocalPosition().x; }, 5,
         10},
        {"MoveLocalZ", [](Node* n) { return MoveLocalZ(n, -4, 1); }, [](Node* n) { return n->LocalPosition().z; }, -2,
         -4},
        {"MoveWorldX under a parent at x 100", [](Node* n) { return MoveWorldX(n, 400, 1); },
         [](Node* n) { return n->LocalPosition().x; }, 150, 300},
        {"ScaleLocal",
         [](Node* n) {
             return ScaleLocal(n, {3, 3, 1}, 1);
         },
         [](Node* n) { return n->LocalScale().x; }, 2, 3},
        {"RotateZ", [](Node* n) { return RotateZ(n, 90, 1); }, [](Node* n) { return n->LocalRotation(); }, 45, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent stands at x 100 in all cases, but only the world move depends on it: world
        // 400 is local 300, so half-way is 150. The local moves ignore the offset.
        Node* parent = engine->CurrentScene().CreateRoot("parent");
        parent->SetLocalPosition({100, 0, 0});
        Node* n = parent->AddChild("child");
        c.make(n)->SetEase(Ease::Linear);
        engine.Run(0.5, 0.25f);
        EXPECT_NEAR(c.read(n), c.half, 1e-4f);
        engine.Run(0.5, 0.25f);
        EXPECT_EQ(c.read(n), c.end);
    }
}

TEST_F(ValueTweenTest, AGoldCounterCountsInWholeNumbers) {
    int32_t gold = 5000;
    std::vector<int32_t> shown;
    ToInt(
        nullptr, [&] { return gold; }, [&](int32_t v) { gold = v; }, 5100, 1)
        ->SetEase(Ease::OutCubic)
        ->SetId("GoldTween")
        ->OnUpdate([&] { shown.push_back(gold); });
    engine.Run(0.5, 0.25f);
    EXPECT_EQ(gold, 5088);  // 5000 + 100 * 0.875, rounded
    engine.Run(0.5, 0.25f);
    EXPECT_EQ(gold, 5100);
    // The callback runs after the setter in each step, the last one included. Out-cubic at 1/4 is
    // 0.578, giving 5058, and at 3/4 it is 0.984, giving 5098.
    EXPECT_EQ(shown, (std::vector<int32_t>{5058, 5088, 5098, 5100}));
}

TEST(InterpolateTest, IntegersRoundHalvesAwayFromZeroAndClamp) {
    struct Case {
        int32_t from, to;
        float t;
        int32_t expected;
    };
    constexpr int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    // From 10 to 0 at 0.25 is 7.5, which rounds to 8. Max to Min spans more than an int32_t can
    // hold, so the difference needs a wider type. Near two billion a float can only step by 128,
    // so the last case fails if the ends pass through float. At 1.1 the result would leave the
    // range and is held at the limit.
    const std::vector<Case> cases = {
        {0, 1, 0.5f, 1},     {0, -1, 0.5f, -1},   {0, 3, 0.5f, 2},
        {10, 0, 0.25f, 8},   {0, Max, 1.0f, Max}, {Max, Min, 1.0f, Min},
        {0, Max, 1.1f, Max}, {0, Min, 1.1f, Min}, {2000000001, 2000000003, 0.5f, 2000000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        EXPECT_EQ(Interpolate(c.from, c.to, c.t), c.expected);
    }
}

}  // namespace
