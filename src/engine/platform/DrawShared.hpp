#pragma once
// What every renderer draws alike: the colour of an item and the quads of a line.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/platform/Render.hpp"

namespace engine::draw {

inline uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

inline float ScaleX(const Affine& m) {
    return std::hypot(m.a, m.b);
}
inline float ScaleY(const Affine& m) {
    return std::hypot(m.c, m.d);
}

inline bool IsGrey(const DrawItem& item) {
    return item.material && item.material->shader == "grey";
}

// The colour an item is drawn in: greyed by the grey material, its alpha scaled (a cached run is normalised).
inline Color DrawColor(const DrawItem& item, float alphaScale) {
    Color c = item.color;
    c.a = std::min(1.f, c.a * alphaScale);
    if (IsGrey(item)) {
        const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {l, l, l, c.a};
    }
    return c;
}

// A line item as one quad a segment, in pixels: `quad(a1, a2, b1, b2)` gets the corners beside the segment's
// start and beside its end. The width runs from the first point's to the last point's, never thinner than a pixel;
// segments of no length are left out.
template <class Quad>
void LineQuads(const DrawItem& item, const Affine& toPixels, Quad&& quad) {
    const size_t n = item.linePoints.size();
    if (n < 2) return;
    const float scale = std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c));
    auto halfWidth = [&](size_t i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        return std::max((item.lineWidth + (item.lineEndWidth - item.lineWidth) * t) * scale, 1.f) / 2;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 a = toPixels.Apply(item.linePoints[i]);
        const Vec3 b = toPixels.Apply(item.linePoints[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::hypot(dx, dy);
        if (len < 1e-4f) continue;
        const float ha = halfWidth(i), hb = halfWidth(i + 1);
        const float nx = -dy / len, ny = dx / len;
        quad(Vec2{a.x + nx * ha, a.y + ny * ha}, Vec2{a.x - nx * ha, a.y - ny * ha}, Vec2{b.x + nx * hb, b.y + ny * hb},
             Vec2{b.x - nx * hb, b.y - ny * hb});
    }
}

}  // namespace engine::draw
