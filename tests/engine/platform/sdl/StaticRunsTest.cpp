#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/platform/sdl/StaticRuns.hpp"
#include "support/SoftwareTarget.hpp"

using engine::Affine;
using engine::Color;
using engine::DisplayList;
using engine::DrawItem;
using engine::Shape;

namespace {

uint32_t Channel(uint32_t px, int shift) {
    return (px >> shift) & 0xFF;
}

// What blending the colours one by one onto transparency leaves (colour times alpha), computed exactly.
uint32_t OnTransparency(const std::vector<std::pair<uint32_t, double>>& layers) {
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto& [rgb, alpha] : layers) {
        r = Channel(rgb, 16) * alpha + r * (1 - alpha);
        g = Channel(rgb, 8) * alpha + g * (1 - alpha);
        b = Channel(rgb, 0) * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
    return byte(a * 255) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

TEST(UnpremultiplyTest, OneBlendOfTheResultEqualsTheLayersBlendedOneByOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, double>> layers;
    };
    const std::vector<Case> cases = {
        {"four faint frames of white", {{0xFFFFFF, 0.24}, {0xFFFFFF, 0.24}, {0xFFFFFF, 0.24}, {0xFFFFFF, 0.24}}},
        {"one faint frame", {{0xFFFFFF, 0.24}}},
        {"an edge of a coloured disc on a soft shadow", {{0x000000, 0.25}, {0xC79100, 0.5}}},
        {"a light on a half-covered colour", {{0x1E88E5, 0.6}, {0xFFFFFF, 0.45}}},
        {"nearly nothing", {{0xFF8040, 0.02}}},
    };
    const uint32_t under[] = {0x10394B, 0xF9C21A, 0xFFFFFF, 0x000000};
    for (const Case& c : cases) {
        std::vector<uint32_t> px{OnTransparency(c.layers)};
        engine::StaticRuns::Unpremultiply(px);
        const double a = Channel(px[0], 24) / 255.0;
        for (uint32_t dst : under)
            for (int shift : {16, 8, 0}) {
                double want = Channel(dst, shift);
                for (const auto& [rgb, alpha] : c.layers) want = Channel(rgb, shift) * alpha + want * (1 - alpha);
                const double got = Channel(px[0], shift) * a + Channel(dst, shift) * (1 - a);
                EXPECT_NEAR(got, want, 1.0) << c.name << " over " << std::hex << dst << ", channel at " << shift;
            }
    }
}

TEST(UnpremultiplyTest, LeavesOpaqueAndEmptyPixelsAlone) {
    std::vector<uint32_t> px{0xFF123456u, 0x00000000u, 0x00FFFFFFu};
    const std::vector<uint32_t> before = px;
    EXPECT_FALSE(engine::StaticRuns::Unpremultiply(px));
    EXPECT_EQ(px, before);
}

// A 480 by 270 target: the 1920 by 1080 canvas at a quarter, so canvas units are four to a pixel.
class RunLookTest : public ::testing::Test {
protected:
    static constexpr uint64_t Root = 20;
    using Target = testing_support::SoftwareTarget;

    static DrawItem Item(uint64_t node, float x, float y, float w, float h, Color c, Shape s = Shape::Rect) {
        DrawItem it;
        it.nodeId = node;
        it.world = Affine::Trs({x, y, 0}, 0, {1, 1, 1});
        it.x = -w / 2, it.y = -h / 2, it.w = w, it.h = h;
        it.color = c;
        it.shape = s;
        return it;
    }

    // A plain backdrop, a coloured square, and the run: nested translucent frames of one colour (each wider than
    // the last, all from the edge, so they overlap) and a rounded panel with a light on it, both faded by `fade`.
    // `onSquare`: the frames lie on the square; otherwise on the backdrop alone.
    static DisplayList Scene(bool onSquare, float fade, bool withRun = true, float runX = 0) {
        DisplayList l;
        l.items.push_back(Item(1, 0, 0, 1920, 1080, {0.0627f, 0.2235f, 0.2941f, 1}));
        l.items.push_back(Item(2, -400, 0, 480, 480, {0.98f, 0.76f, 0.1f, 1}));
        if (!withRun) return l;
        const Affine rootWorld = Affine::Trs({runX + (onSquare ? -400.f : 400.f), 0, 0}, 0, {1, 1, 1});
        uint64_t node = 100;
        for (int k = 1; k <= 4; ++k) {
            const float side = 440, band = 21.f * static_cast<float>(k), edge = side / 2 - band / 2;
            const float inner = side - 2 * band;
            const Color white{1, 1, 1, 0.24f * fade};
            for (const DrawItem& strip :
                 {Item(node++, 0, edge, side, band, white), Item(node++, 0, -edge, side, band, white),
                  Item(node++, -edge, 0, band, inner, white), Item(node++, edge, 0, band, inner, white)}) {
                DrawItem s = strip;
                s.world = rootWorld * s.world;
                s.cacheRoot = Root;
                l.items.push_back(s);
            }
        }
        DrawItem back = Item(node++, 0, 0, 200, 120, {0.04f, 0.15f, 0.2f, 0.92f * fade}, Shape::RoundRect);
        back.radius = 28;
        DrawItem light = Item(node++, 0, 0, 60, 60, {1, 1, 1, 0.45f * fade}, Shape::Circle);
        for (DrawItem* it : {&back, &light}) {
            it->world = rootWorld * it->world;
            it->cacheRoot = Root;
            l.items.push_back(*it);
        }
        l.cacheRoots = {{Root, rootWorld, fade}};
        return l;
    }

    static DisplayList Direct(DisplayList l) {
        for (auto& it : l.items) it.cacheRoot = 0;
        l.cacheRoots.clear();
        return l;
    }

    static int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift : {16, 8, 0})
                worst = std::max(
                    worst, std::abs(static_cast<int>(Channel(a[i], shift)) - static_cast<int>(Channel(b[i], shift))));
        return worst;
    }
};

// Overlapping translucent parts drawn into a run's texture once must look like the parts blended on screen one by
// one. The software renderer rounds down in each blend (and divides by 256): four faint layers blended one by one
// come out up to six steps below the exact result, the same light blended once a step or two.
TEST_F(RunLookTest, OverlappingTranslucentPartsLookAsIfBlendedOneByOne) {
    struct Case {
        const char* name;
        bool onSquare;
        float fade;
        int frames;     // drawn this often at that fade and place, after a frame in full where it began
        float movedBy;  // canvas units; a pixel is four
    };
    const Case cases[] = {
        {"on another item", true, 1, 1, 0},
        {"on the backdrop alone", false, 1, 1, 0},
        {"faded and held still", true, 0.55f, 3, 0},
        {"faded on the backdrop, held still", false, 0.55f, 3, 0},
        {"moved by part of a pixel and held still", true, 1, 2, 1.3f},
        {"moved on the backdrop and held still", false, 1, 2, 42.7f},
    };
    for (const Case& c : cases) {
        Target cached(false), direct(false);
        cached.renderer->Render(Scene(c.onSquare, 1));
        for (int f = 0; f < c.frames; ++f) cached.renderer->Render(Scene(c.onSquare, c.fade, true, c.movedBy));
        direct.renderer->Render(Direct(Scene(c.onSquare, c.fade, true, c.movedBy)));
        EXPECT_GE(cached.renderer->GetStats().cacheRedraws, 1u) << c.name;
        EXPECT_LE(MaxDifference(cached.Pixels(), direct.Pixels()), 6) << c.name;
    }
}

TEST_F(RunLookTest, AFadeDrawsTheRunAgainOnlyOnceItHoldsStill) {
    Target t(false);
    struct Step {
        const char* name;
        float fade;
        uint64_t redraws;  // total after this frame
    };
    const Step steps[] = {
        {"first frame", 1, 1},   {"fading out", 0.8f, 1}, {"further", 0.6f, 1},
        {"held there", 0.6f, 2}, {"still held", 0.6f, 2}, {"fading back in", 0.8f, 3},
        {"further in", 0.9f, 3}, {"in full", 1, 3},       {"held in full", 1, 3},
    };
    for (const Step& s : steps) {
        t.renderer->Render(Scene(true, s.fade));
        EXPECT_EQ(t.renderer->GetStats().cacheRedraws, s.redraws) << s.name;
    }
}

// The run comes, goes, fades and moves between frames; redrawing only what changed must show what a whole
// redraw shows.
TEST_F(RunLookTest, ARunComingGoingAndFadingRedrawsWhatItCovers) {
    Target partial(true), whole(false);
    struct Step {
        const char* name;
        DisplayList list;
    };
    const std::vector<Step> steps = {
        {"without the run", Scene(true, 1, false)},
        {"it comes", Scene(true, 1)},
        {"unchanged", Scene(true, 1)},
        {"it fades", Scene(true, 0.55f)},
        {"held faded", Scene(true, 0.55f)},
        {"it moves", Scene(true, 0.55f, true, 40)},
        {"back in full", Scene(true, 1, true, 40)},
        {"it goes", Scene(true, 1, false)},
    };
    for (const Step& s : steps) {
        partial.renderer->Render(s.list);
        whole.renderer->Render(s.list);
        EXPECT_EQ(MaxDifference(partial.Pixels(), whole.Pixels()), 0) << s.name;
    }
}

}  // namespace
