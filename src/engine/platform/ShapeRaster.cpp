/*
 * Turns a shape's parameters into a coverage mask by measuring, at each pixel centre, the signed
 * distance to the shape's edge. Coverage walks the pixels and calls Distance, which picks a
 * formula: boxes and ellipses have their own, while stars and triangles are built as corner lists
 * and share one polygon routine. Negative means inside throughout, so shapes can be combined with
 * max and grown by subtracting.
 */
#include "engine/platform/ShapeRaster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr float Pi = 3.14159265358979f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Len(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

float RoundBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q{std::fabs(p.x) - (half.x - r), std::fabs(p.y) - (half.y - r)};
    const Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Close to the true distance near the edge, which is all the anti-aliasing needs.
float Ellipse(Vec2 p, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return 1e9f;
    if (std::fabs(rx - ry) < 1e-3f) return Len(p) - rx;
    const float k0 = Len({p.x / rx, p.y / ry});
    const float k1 = Len({p.x / (rx * rx), p.y / (ry * ry)});
    // At the centre both lengths are zero and the division below would be 0/0; the smaller radius
    // is the depth there.
    if (k1 < 1e-9f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. Only the first
// count entries are used, since a star may fill just part of its array; count must be at least 1.
template <size_t N>
float Polygon(const std::array<Vec2, N>& v, size_t count, Vec2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = count - 1; i < count; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float ee = Dot(e, e);
        const float t = ee > 0 ? std::clamp(Dot(w, e) / ee, 0.f, 1.f) : 0.f;
        const Vec2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // Each edge that a horizontal ray from p crosses flips the sign, so an odd number of
        // crossings means inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Star(const ShapeRaster::Params& sp, Vec2 c, Vec2 p) {
    constexpr size_t MaxPoints = 16;
    // Fewer than 3 points falls back to 5, and more than 16 is cut to 16 to fit the array.
    const size_t n = static_cast<size_t>(std::clamp(sp.points < 3 ? 5 : sp.points, 3, static_cast<int>(MaxPoints)));
    const float ratio = sp.radius > 0 && sp.radius < 1 ? sp.radius : ShapeRaster::DefaultStarRatio;
    std::array<Vec2, 2 * MaxPoints> v{};
    for (size_t k = 0; k < 2 * n; ++k) {
        // Starts at a quarter turn so the first tip points up, with y subtracted because rows run
        // downwards. Five points put a corner every 36 degrees, tips and notches in turn.
        const float a = Pi / 2 + static_cast<float>(k) * Pi / static_cast<float>(n);
        const float r = k % 2 == 0 ? 1.f : ratio;
        v[k] = {c.x + c.x * r * std::cos(a), c.y - c.y * r * std::sin(a)};
    }
    return Polygon(v, 2 * n, p);
}

float Triangle(const ShapeRaster::Params& sp, Vec2 p) {
    const float w = static_cast<float>(sp.width), h = static_cast<float>(sp.height);
    std::array<Vec2, 3> v;
    // The double remainder brings negative directions into 0..3 as well: -1 becomes 3.
    switch (((sp.points % 4) + 4) % 4) {
        case 1:
            v = {Vec2{w, h / 2}, Vec2{0, h}, Vec2{0, 0}};
            break;
        case 2:
            v = {Vec2{0, 0}, Vec2{w, 0}, Vec2{w / 2, h}};
            break;
        case 3:
            v = {Vec2{0, h / 2}, Vec2{w, 0}, Vec2{w, h}};
            break;
        default:
            v = {Vec2{w / 2, 0}, Vec2{w, h}, Vec2{0, h}};
            break;
    }
    if (sp.radius <= 0) return Polygon(v, 3, p);
    // Rounded corners: shrink about the incentre by the radius, then grow the distance back by it.
    const float a = Len(v[1] - v[2]), b = Len(v[0] - v[2]), cc = Len(v[0] - v[1]);
    const float perimeter = a + b + cc;
    if (perimeter <= 0) return 1e9f;
    const Vec2 in = (v[0] * a + v[1] * b + v[2] * cc) * (1.f / perimeter);
    const float s = perimeter / 2;
    const float inradius = std::sqrt(std::max(0.f, (s - a) * (s - b) * (s - cc) / s));
    if (inradius <= 0) return Polygon(v, 3, p);
    // Staying below the full inradius keeps k at 0.05 or more, so the shrunken triangle never
    // collapses to a point. With inradius 10 and radius 4, k is 0.6: the inner triangle has
    // inradius 6, and growing it by 4 brings the sides back to where they were.
    const float r = std::min(sp.radius, inradius * 0.95f);
    const float k = (inradius - r) / inradius;
    for (auto& q : v) q = in + (q - in) * k;
    return Polygon(v, 3, p) - r;
}

}  // namespace

float ShapeRaster::Distance(const Params& sp, float x, float y) {
    const Vec2 half{static_cast<float>(sp.width) / 2, static_cast<float>(sp.height) / 2};
    // Boxes and ellipses are measured from the centre; Star and Triangle take the untouched x and
    // y because their corners are laid out from the top left.
    const Vec2 p{x - half.x, y - half.y};
    switch (sp.shape) {
        case Shape::Rect:
            return RoundBox(p, half, 0);
        case Shape::RoundRect:
            return RoundBox(p, half, std::clamp(sp.radius, 0.f, std::min(half.x, half.y)));
        case Shape::Circle:
            return Ellipse(p, half.x, half.y);
        case Shape::Ring: {
            const float outer = Ellipse(p, half.x, half.y);
            const float t = std::max(sp.radius, 1.f);
            if (t >= std::min(half.x, half.y)) return outer;
            // Inside the ring means inside the outer ellipse and outside the inner one. In a 20 by
            // 20 box with thickness 3, a point 8.5 from the centre gets -1.5 from both.
            return std::max(outer, -Ellipse(p, half.x - t, half.y - t));
        }
        case Shape::Star:
            return Star(sp, half, {x, y});
        case Shape::Triangle:
            return Triangle(sp, {x, y});
    }
    return 1e9f;
}

std::vector<uint8_t> ShapeRaster::Coverage(const Params& sp) {
    if (sp.width <= 0 || sp.height <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(sp.width) * static_cast<size_t>(sp.height));
    for (int j = 0; j < sp.height; ++j) {
        for (int i = 0; i < sp.width; ++i) {
            const float d = Distance(sp, static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
            // Spreads the edge over one pixel: a distance of 0 gives half coverage, stored as 128,
            // while -0.5 or less gives 255 and 0.5 or more gives 0.
            const float cover = std::clamp(0.5f - d, 0.f, 1.f);
            out[static_cast<size_t>(j) * static_cast<size_t>(sp.width) + static_cast<size_t>(i)] =
                static_cast<uint8_t>(std::lround(cover * 255.f));
        }
    }
    return out;
}

// Mixes in the same five fields that equality compares, so equal parameters hash alike; a field
// left out of equality must stay out of here too.
size_t ShapeParamsHash::operator()(const ShapeRaster::Params& p) const noexcept {
    size_t h = std::hash<int>{}(static_cast<int>(p.shape));
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(p.width));
    mix(std::hash<int>{}(p.height));
    mix(std::hash<float>{}(p.radius));
    mix(std::hash<int>{}(p.points));
    return h;
}

}  // namespace engine
