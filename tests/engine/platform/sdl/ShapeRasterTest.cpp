#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/sdl/ShapeRaster.hpp"

using engine::Shape;
using engine::ShapeRaster;

namespace {

constexpr double Pi = 3.14159265358979;

ShapeRaster::Params P(Shape s, int w, int h, float radius = 0, int points = 5) {
    ShapeRaster::Params p;
    p.shape = s, p.width = w, p.height = h, p.radius = radius, p.points = points;
    return p;
}

double Area(const std::vector<uint8_t>& cover) {
    double sum = 0;
    for (uint8_t c : cover) sum += c / 255.0;
    return sum;
}

uint8_t At(const std::vector<uint8_t>& cover, const ShapeRaster::Params& p, int x, int y) {
    return cover[static_cast<size_t>(y * p.width + x)];
}

// The covered area of each shape matches its geometry, so nothing is drawn too fat or too thin.
TEST(ShapeRasterTest, CoveredAreaMatchesTheGeometry) {
    struct Case {
        const char* name;
        ShapeRaster::Params p;
        double expected;
    };
    const double r = 40, t = 8;
    const Case cases[] = {
        {"rect", P(Shape::Rect, 50, 30), 50.0 * 30},
        {"circle", P(Shape::Circle, 80, 80), Pi * r * r},
        {"ellipse", P(Shape::Circle, 120, 60), Pi * 60 * 30},
        {"rounded rect", P(Shape::RoundRect, 100, 60, 20), 100.0 * 60 - (4 - Pi) * 20 * 20},
        {"radius larger than the box is clamped", P(Shape::RoundRect, 80, 80, 500), Pi * r * r},
        {"ring", P(Shape::Ring, 80, 80, 8), Pi * (r * r - (r - t) * (r - t))},
        {"thick ring fills", P(Shape::Ring, 80, 80, 60), Pi * r * r},
        {"triangle", P(Shape::Triangle, 60, 40, 0, 0), 60.0 * 40 / 2},
        // A regular star of n points, outer radius R and inner radius k R: n R^2 k sin(pi / n).
        {"star", P(Shape::Star, 80, 80, 0.5f, 5), 5 * r * r * 0.5 * std::sin(Pi / 5)},
        {"six-point star", P(Shape::Star, 80, 80, 0.5f, 6), 6 * r * r * 0.5 * std::sin(Pi / 6)},
    };
    for (const Case& c : cases) {
        const auto cover = ShapeRaster::Coverage(c.p);
        ASSERT_EQ(cover.size(), static_cast<size_t>(c.p.width * c.p.height)) << c.name;
        EXPECT_NEAR(Area(cover), c.expected, c.expected * 0.02 + 2) << c.name;
    }
}

TEST(ShapeRasterTest, EdgesAreSmoothAndInsidesSolid) {
    const auto p = P(Shape::Circle, 64, 64);
    const auto cover = ShapeRaster::Coverage(p);
    EXPECT_EQ(At(cover, p, 32, 32), 255);
    EXPECT_EQ(At(cover, p, 0, 0), 0);
    int partial = 0;
    for (uint8_t c : cover) partial += c > 0 && c < 255;
    // A hard-edged circle has no partial pixels; an anti-aliased one has about one ring of them.
    EXPECT_GT(partial, 100);
    EXPECT_LT(partial, 400);
}

TEST(ShapeRasterTest, TrianglesPointTheWayTheyAreAsked) {
    struct Case {
        int points;
        int apexX, apexY;  // a pixel by the apex, covered
        int baseX, baseY;  // a pixel in the opposite corner region, not covered
    };
    // Rows run top to bottom, as on screen: "up" has its apex in the top row.
    const Case cases[] = {{0, 20, 1, 1, 1}, {1, 38, 20, 38, 1}, {2, 20, 38, 1, 38}, {3, 1, 20, 1, 1}};
    for (const Case& c : cases) {
        const auto p = P(Shape::Triangle, 40, 40, 0, c.points);
        const auto cover = ShapeRaster::Coverage(p);
        EXPECT_GT(At(cover, p, c.apexX, c.apexY), 100) << "direction " << c.points;
        EXPECT_EQ(At(cover, p, c.baseX, c.baseY), 0) << "direction " << c.points;
    }
}

TEST(ShapeRasterTest, RoundedTriangleStaysInsideTheSharpOne) {
    const auto sharp = ShapeRaster::Coverage(P(Shape::Triangle, 60, 60, 0, 2));
    const auto round = ShapeRaster::Coverage(P(Shape::Triangle, 60, 60, 8, 2));
    for (size_t i = 0; i < sharp.size(); ++i) ASSERT_LE(round[i], sharp[i] + 2) << i;
    EXPECT_LT(Area(round), Area(sharp));
}

TEST(ShapeRasterTest, DegenerateSizesAndParametersDoNotBreak) {
    EXPECT_TRUE(ShapeRaster::Coverage(P(Shape::Circle, 0, 10)).empty());
    EXPECT_TRUE(ShapeRaster::Coverage(P(Shape::Rect, -3, 10)).empty());
    for (Shape s : {Shape::Rect, Shape::RoundRect, Shape::Circle, Shape::Ring, Shape::Star, Shape::Triangle}) {
        for (auto p : {P(s, 1, 1), P(s, 1, 50, 3), P(s, 7, 3, -5, -2), P(s, 9, 9, 1e6f, 1000)}) {
            const auto cover = ShapeRaster::Coverage(p);
            EXPECT_EQ(cover.size(), static_cast<size_t>(p.width * p.height));
        }
    }
}

TEST(ShapeRasterTest, TheCacheKeyTellsShapesApart) {
    engine::ShapeParamsHash hash;
    const auto a = P(Shape::RoundRect, 100, 60, 20);
    auto b = a;
    EXPECT_EQ(hash(a), hash(b));
    b.radius = 21;
    EXPECT_FALSE(a == b);
    EXPECT_NE(hash(a), hash(b));
}

}  // namespace
