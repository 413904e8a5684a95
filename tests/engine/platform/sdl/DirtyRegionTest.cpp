/*
 * Compares successive display lists and reports which pixel rectangles have to be drawn again. A
 * DirtyRegion remembers the list it was given last, so a test first feeds it a starting frame,
 * which comes back as full, and then judges the next. Items are matched by node id and not by
 * their place in the list. Merge is also tried on its own, to show that a bounded number of
 * rectangles still covers what changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/DirtyRegion.hpp"

using engine::Affine;
using engine::DirtyRegion;
using engine::DisplayList;
using engine::DrawItem;

namespace {

DrawItem Box(uint64_t node, float x, float y, float size = 40) {
    DrawItem it;
    it.nodeId = node;
    it.world = Affine::Trs({x, y, 0}, 0, {1, 1, 1});
    // The offset centres the box on its node's position, so x and y are the middle of what is
    // drawn.
    it.x = it.y = -size / 2;
    it.w = it.h = size;
    it.color = {1, 1, 1, 1};
    return it;
}

DisplayList List(std::vector<DrawItem> items) {
    DisplayList l;
    l.items = std::move(items);
    return l;
}

// The canvas maps one to one onto a 1920 by 1080 output: origin at the centre, y up.
DirtyRegion::Result Next(DirtyRegion& d, const DisplayList& l) {
    // Canvas (0, 0) lands on pixel (960, 540), and the -1 turns y up into rows counted downwards.
    const Affine toPixels{1, 0, 0, -1, 960, 540};
    return d.Update(l, toPixels, 1920, 1080, [](const DrawItem&) { return false; });
}

TEST(DirtyRegionTest, KeysItemsByNodeSoThatComingGoingAndReorderingStaySmall) {
    const DisplayList base = List({Box(1, -800, 0), Box(2, -400, 0), Box(3, 0, 0), Box(4, 400, 0)});
    struct Case {
        const char* name;
        DisplayList next;
        size_t rects;
        // An upper bound with room for a margin: a 40 pixel box may cost 50 by 50. A box moved by
        // 10 sweeps 50 by 40, for which 60 by 50 is allowed.
        int maxArea;  // pixels
    };
    const std::vector<Case> cases = {
        {"nothing changed", base, 0, 0},
        {"an item appears in the middle of the list", List({Box(1, -800, 0), Box(9, -600, 0), Box(2, -400, 0),
                                                            Box(3, 0, 0), Box(4, 400, 0)}),
         1, 50 * 50},
        {"an item goes", List({Box(1, -800, 0), Box(3, 0, 0), Box(4, 400, 0)}), 1, 50 * 50},
        {"one item is drawn later than before",
         List({Box(1, -800, 0), Box(3, 0, 0), Box(4, 400, 0), Box(2, -400, 0)}), 1, 50 * 50},
        {"two distant items move a little",
         List({Box(1, -790, 0), Box(2, -400, 0), Box(3, 0, 0), Box(4, 410, 0)}), 2, 2 * 60 * 50},
        {"one moves far: its old and new places", List({Box(1, 800, 400), Box(2, -400, 0), Box(3, 0, 0), Box(4, 400, 0)}),
         2, 2 * 50 * 50},
    };
    for (const Case& c : cases) {
        // A new region for each case keeps the previous case's frame out of the comparison.
        DirtyRegion d;
        const auto first = Next(d, base);
        EXPECT_TRUE(first.full) << "the first frame is drawn whole";
        const auto r = Next(d, c.next);
        EXPECT_FALSE(r.full) << c.name;
        EXPECT_EQ(r.rects.size(), c.rects) << c.name;
        EXPECT_LE(r.Area(), c.maxArea) << c.name;
    }
}

TEST(DirtyRegionTest, MergesTouchingRectanglesAndKeepsOnlyAFew) {
    std::vector<DirtyRegion::Rect> rects;
    DirtyRegion::Merge(rects, {0, 0, 10, 10});
    DirtyRegion::Merge(rects, {5, 5, 20, 20});  // overlaps: one rectangle
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x1, 20);
    // These twenty are 90 pixels apart and do not touch, so it is the limit on their number that
    // forces them together.
    for (int k = 0; k < 20; ++k) DirtyRegion::Merge(rects, {100 * k + 200, 0, 100 * k + 210, 10});
    EXPECT_LE(rects.size(), DirtyRegion::MaxRects);
    // Whatever was merged, every part that changed is still covered.
    for (int k = 0; k < 20; ++k) {
        bool covered = false;
        // A single rectangle has to span the whole 10 pixel part; two that share it would not
        // count.
        for (const auto& r : rects) covered = covered || (r.x0 <= 100 * k + 200 && r.x1 >= 100 * k + 210);
        EXPECT_TRUE(covered) << k;
    }
}

TEST(DirtyRegionTest, ASizeChangeOrInvalidateDrawsWhole) {
    DirtyRegion d;
    const DisplayList l = List({Box(1, 0, 0)});
    (void)Next(d, l);
    // Feeding the same list twice leaves nothing to draw, which shows that the full result after
    // Invalidate comes from that call.
    EXPECT_TRUE(Next(d, l).rects.empty());
    d.Invalidate();
    EXPECT_TRUE(Next(d, l).full);
    // The list stays the same and only the output shrinks, with the origin moved to its new
    // centre.
    const Affine toPixels{1, 0, 0, -1, 640, 360};
    EXPECT_TRUE(d.Update(l, toPixels, 1280, 720, [](const DrawItem&) { return false; }).full);
}

}  // namespace
