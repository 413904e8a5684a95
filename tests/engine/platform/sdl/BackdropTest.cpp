/*
 * Asks which single colour lies under a rectangle of pixels at a given point of the drawing order,
 * if there is one. A Backdrop is built from a display list, which settles the ground colour;
 * layers of known colour may then be added, and Under looks at what was drawn before the asking
 * item. It answers the ground, a layer's colour, or nothing when some item reaches into the place.
 * The cases share one identity-sized mapping and a fixed-width text measure, so their pixel
 * numbers can be worked out by hand.
 */
#include "engine/platform/sdl/Backdrop.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::Affine;
using engine::Backdrop;
using engine::Color;
using engine::DirtyRegion;
using engine::DisplayList;
using engine::DrawItem;
using engine::Shape;
using engine::TextAlign;

namespace {

// Canvas units are pixels here, y up: a canvas point (x, y) lands on pixel (x, -y).
const Affine ToPixels{1, 0, 0, -1, 0, 0, 0};
const DirtyRegion::Rect Area{0, 0, 1000, 1000};
constexpr uint32_t Ground = 0xFF102030u;

// An item covering the pixels [x0, x1) x [y0, y1).
DrawItem Box(int x0, int y0, int x1, int y1, Color c = {1, 1, 1, 0.5f}) {
    DrawItem it;
    // With y up, the item's origin is its lower edge, so pixel row y1 becomes canvas y of -y1 and
    // the height extends upwards to -y0.
    it.world = Affine::Trs({static_cast<float>(x0), -static_cast<float>(y1), 0}, 0, {1, 1, 1});
    it.w = static_cast<float>(x1 - x0);
    it.h = static_cast<float>(y1 - y0);
    it.color = c;
    return it;
}

DrawItem Label(int x0, int y0, int x1, int y1, const std::string& text, TextAlign align) {
    DrawItem it = Box(x0, y0, x1, y1);
    it.kind = DrawItem::Kind::Text;
    it.text = text;
    it.fontSize = static_cast<float>(y1 - y0);
    it.align = align;
    return it;
}

// At ten pixels a letter the 14 characters of "Fourteen chars" take 140 pixels. Left-aligned from
// 100 they reach 240, so a place at 260 is free; centred on 120 they cover 50 to 190, which takes
// in a place at 55.
int TenPerLetter(const std::string& text, int, bool) {
    return 10 * static_cast<int>(text.size());
}

TEST(BackdropTest, ThePlainColourOrTheLayerUnderAPlaceOrNothingWhenAnItemReachesIt) {
    struct Layer {
        // Counts within `before`. The ground is item 0 of the finished list, hence the 1 added
        // when the layer is registered.
        size_t index;
        DirtyRegion::Rect inner;
        uint32_t colour;
        // With radius 30 on a layer from 2 to 198, the corners take up columns 2 to 32 and 168 to
        // 198. A place from 40 to 160 may therefore touch the top rows and still see one colour.
        float radius;
    };
    struct Case {
        const char* name;
        std::vector<DrawItem> before;  // drawn over the backdrop, before the item asking
        std::vector<Layer> layers;
        DirtyRegion::Rect place;
        std::optional<uint32_t> want;
    };
    const std::vector<Case> cases = {
        {"nothing drawn yet", {}, {}, {10, 10, 50, 50}, Ground},
        {"an item elsewhere", {Box(300, 300, 400, 400)}, {}, {10, 10, 50, 50}, Ground},
        {"an item reaching into the place", {Box(40, 40, 100, 100)}, {}, {10, 10, 50, 50}, std::nullopt},
        {"an item's soft edge touching it", {Box(50, 10, 100, 50)}, {}, {10, 10, 50, 50}, std::nullopt},
        // Placed and sized by rounding, an upright shape keeps within a pixel of its rectangle.
        {"an upright shape a pixel apart", {Box(51, 10, 100, 50)}, {}, {10, 10, 50, 50}, Ground},
        {"inside a layer", {Box(0, 0, 200, 200)}, {{0, {2, 2, 198, 198}, 0xFF445566u, 0}}, {10, 10, 50, 50},
         0xFF445566u},
        {"over a layer's edge", {Box(0, 0, 200, 200)}, {{0, {2, 2, 198, 198}, 0xFF445566u, 0}}, {150, 150, 250, 250},
         std::nullopt},
        {"in a rounded layer's corner", {Box(0, 0, 200, 200)}, {{0, {2, 2, 198, 198}, 0xFF445566u, 30}},
         {3, 3, 20, 20}, std::nullopt},
        {"in a rounded layer's middle", {Box(0, 0, 200, 200)}, {{0, {2, 2, 198, 198}, 0xFF445566u, 30}},
         {40, 3, 160, 20}, 0xFF445566u},
        {"an item over the layer decides first", {Box(0, 0, 200, 200), Box(30, 30, 60, 60)},
         {{0, {2, 2, 198, 198}, 0xFF445566u, 0}}, {10, 10, 50, 50}, std::nullopt},
        {"a text spills only as far as its letters", {Label(100, 100, 140, 120, "Fourteen chars", TextAlign::Left)},
         {}, {260, 100, 300, 120}, Ground},
        {"and reaches what its letters cover", {Label(100, 100, 140, 120, "Fourteen chars", TextAlign::Left)}, {},
         {200, 100, 230, 120}, std::nullopt},
        {"a centred text spills both ways", {Label(100, 100, 140, 120, "Fourteen chars", TextAlign::Center)}, {},
         {55, 100, 65, 120}, std::nullopt},
        {"a text of several lines takes its whole band", {Label(100, 100, 140, 120, "two\nlines", TextAlign::Left)},
         {}, {900, 100, 950, 120}, std::nullopt},
    };
    for (const Case& c : cases) {
        DisplayList list;
        // Dividing the bytes by 255 lets the colour convert back to exactly 0xFF102030, the value
        // expected as ground.
        list.items.push_back(Box(0, 0, 1000, 1000, {0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f, 1}));
        for (const DrawItem& it : c.before) list.items.push_back(it);
        list.items.push_back(Box(0, 0, 1, 1));  // the item asking
        Backdrop backdrop(list, ToPixels, 1000, Area, TenPerLetter);
        EXPECT_TRUE(backdrop.FirstCovers()) << c.name;
        EXPECT_EQ(backdrop.Colour(), Ground) << c.name;
        for (const Layer& l : c.layers) backdrop.AddLayer(1 + l.index, l.inner, l.colour, l.radius);
        EXPECT_EQ(backdrop.Under(list.items.size() - 1, c.place), c.want) << c.name;
        // With layers left out, the item beneath a layer counts as something drawn in the place,
        // so each case that has layers turns into no answer.
        EXPECT_EQ(backdrop.Under(list.items.size() - 1, c.place, false), c.layers.empty() ? c.want : std::nullopt)
            << c.name << ", layers left out";
    }
}

TEST(BackdropTest, WithoutARectangleOverEverythingTheClearColourIsTheBackdrop) {
    DisplayList list;
    list.clearColor = {0, 0, 1, 1};
    list.items.push_back(Box(0, 0, 500, 1000, {1, 0, 0, 1}));  // half the canvas only
    const Backdrop backdrop(list, ToPixels, 1000, Area);
    EXPECT_FALSE(backdrop.FirstCovers());
    EXPECT_EQ(backdrop.Colour(), 0xFF0000FFu);
    // The red rectangle covers columns 0 to 500, so this place is clear of it while the next one,
    // starting at 400, is not.
    EXPECT_EQ(backdrop.Under(1, {600, 10, 700, 50}), 0xFF0000FFu);
    EXPECT_EQ(backdrop.Under(1, {400, 10, 700, 50}), std::nullopt) << "the half-canvas rectangle is under it";
}

}  // namespace
