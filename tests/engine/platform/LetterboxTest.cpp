/*
 * Checks how a 1920 by 1080 canvas is fitted into an output of another shape, and how points
 * travel between the two. Fit yields the canvas rectangle in pixels and its scale; ToPixels,
 * ToCanvas and CanvasToPixels then work from that result, so the later tests build a Letterbox
 * first and convert points through it. The conversions are held against each other and against
 * PointerInput, and CanvasFor is tested apart, from an output size alone.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/platform/Letterbox.hpp"

using engine::Letterbox;
using engine::Vec2;

namespace {

TEST(LetterboxTest, FitsTheCanvasWithBarsOnTheLongSide) {
    struct Case {
        const char* name;
        float w, h;
        float x, y, width, height, scale;
    };
    // The smaller of the two ratios sets the scale. For 1600 by 720 these are 0.833 and 0.667, so
    // the canvas becomes 1280 wide and the 320 pixels left over split into 160 on each side.
    const Case cases[] = {
        {"same aspect", 1280, 720, 0, 0, 1280, 720, 1280.f / 1920},
        {"high density", 3840, 2160, 0, 0, 3840, 2160, 2},
        {"wider: bars left and right", 1600, 720, 160, 0, 1280, 720, 1280.f / 1920},
        {"taller: bars above and below", 800, 600, 0, 75, 800, 450, 800.f / 1920},
        {"minimum window", 800, 450, 0, 0, 800, 450, 800.f / 1920},
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::Fit({1920, 1080}, c.w, c.h);
        EXPECT_FLOAT_EQ(b.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(b.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(b.width, c.width) << c.name;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.name;
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.name;
    }
}

TEST(LetterboxTest, CanvasOriginIsTheCentreAndYPointsUp) {
    const Letterbox b = Letterbox::Fit({1920, 1080}, 1600, 720);
    EXPECT_EQ(b.ToPixels({0, 0}), (Vec2{800, 360}));
    // At scale 2/3 this point lies 640 pixels left of and 360 above the centre (800, 360).
    EXPECT_EQ(b.ToPixels({-960, 540}), (Vec2{160, 0})) << "the canvas's top-left corner";
    EXPECT_EQ(b.ToPixels({960, -540}), (Vec2{1440, 720}));
    const engine::Affine m = b.CanvasToPixels();
    for (Vec2 p : {Vec2{0, 0}, Vec2{-960, 540}, Vec2{123, -45}}) {
        const engine::Vec3 q = m.Apply({p.x, p.y, 0});
        EXPECT_FLOAT_EQ(q.x, b.ToPixels(p).x);
        EXPECT_FLOAT_EQ(q.y, b.ToPixels(p).y);
    }
}

// Pointer input and drawing must agree on where the canvas is, or clicks miss what is drawn.
TEST(LetterboxTest, MapsBackToTheCanvasAsThePointerInputDoes) {
    for (Vec2 window : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{800, 600}, Vec2{2560, 1600}}) {
        const Letterbox b = Letterbox::Fit({1920, 1080}, window.x, window.y);
        // Some of these points fall in a bar, such as (0, 0) in a 1600 by 720 window. They must
        // survive the round trip too, so neither direction may clamp to the canvas.
        for (Vec2 px : {Vec2{0, 0}, Vec2{window.x / 2, window.y / 2}, Vec2{window.x - 1, 17}, Vec2{333, 444}}) {
            const Vec2 mine = b.ToCanvas(px);
            const Vec2 pointer = engine::PointerInput::WindowToCanvas(px, window);
            EXPECT_NEAR(mine.x, pointer.x, 1e-3) << window.x << "x" << window.y;
            EXPECT_NEAR(mine.y, pointer.y, 1e-3) << window.x << "x" << window.y;
            const Vec2 back = b.ToPixels(mine);
            EXPECT_NEAR(back.x, px.x, 1e-3);
            EXPECT_NEAR(back.y, px.y, 1e-3);
        }
    }
}

TEST(LetterboxTest, AnOutputWithoutAreaHasNoCanvas) {
    // A zero width gives scale 0, and ToCanvas must answer the origin instead of dividing by it.
    const Letterbox b = Letterbox::Fit({1920, 1080}, 0, 720);
    EXPECT_EQ(b.scale, 0);
    EXPECT_EQ(b.ToCanvas({10, 10}), (Vec2{0, 0}));
}

TEST(LetterboxTest, ATallerThanWideOutputGetsAnUprightCanvasAsTallAsItsShapeWithinBounds) {
    struct Case {
        const char* name;
        // Upright canvases are 1080 wide with a height from 1920 to 2400: 412 by 915 gives 1080 *
        // 915 / 412, rounded to 2399, while 900 by 1000 would give 1200 and is raised to 1920.
        Vec2 output, canvas;
    } cases[] = {
        {"a wide window", {1280, 720}, {1920, 1080}},
        {"a square one stays wide", {800, 800}, {1920, 1080}},
        {"a phone upright", {412, 915}, {1080, 2399}},
        {"9:16", {720, 1280}, {1080, 1920}},
        {"barely taller than wide", {900, 1000}, {1080, 1920}},
        {"a very tall strip", {300, 1500}, {1080, 2400}},
        {"no area", {0, 0}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        const Vec2 got = Letterbox::CanvasFor(c.output);
        EXPECT_FLOAT_EQ(got.x, c.canvas.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.canvas.y) << c.name;
    }
}

}  // namespace
