#include "engine/platform/sdl/Backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/DrawHelpers.hpp"

namespace engine {
using namespace sdldraw;

namespace {

bool CoversArea(const DrawItem& it, const Affine& toPixels, const DirtyRegion::Rect& area) {
    if (it.kind != DrawItem::Kind::Image || it.shape != Shape::Rect || it.sprite || it.cacheRoot != 0 || it.color.a < 1)
        return false;
    const Affine m = toPixels * it.world;
    if (!Upright(m)) return false;
    const Vec3 a = m.Apply({it.x, it.y + it.h, 0}), b = m.Apply({it.x + it.w, it.y, 0});
    return a.x <= static_cast<float>(area.x0) && a.y <= static_cast<float>(area.y0) &&
           b.x >= static_cast<float>(area.x1) && b.y >= static_cast<float>(area.y1);
}

}  // namespace

Backdrop::Backdrop(const DisplayList& list, const Affine& canvasToPixels, int outputWidth,
                   const DirtyRegion::Rect& area, TextWidth textWidth)
    : list_(list), toPixels_(canvasToPixels), outputWidth_(outputWidth), textWidth_(std::move(textWidth)) {
    Color c = list.clearColor;
    if (!list.items.empty() && CoversArea(list.items.front(), canvasToPixels, area)) {
        c = DrawColor(list.items.front(), 1);
        first_ = 1;
    }
    c.a = 1;
    colour_ = Argb(c);
}

// A line of text wider than its box spills out beside it; only a wrapped or turned text takes its whole band.
DirtyRegion::Rect Backdrop::Bounds(size_t index) const {
    const DrawItem& it = list_.items[index];
    const DirtyRegion::Rect loose = DirtyRegion::Bounds(it, toPixels_, outputWidth_);
    const Affine m = toPixels_ * it.world;
    // An upright shape's pixels lie within a pixel of its rectangle (its texture is placed and sized by rounding):
    // what is blended onto the backdrop right beside it is not mistaken for lying on it.
    if (it.kind == DrawItem::Kind::Image && Upright(m)) {
        const Vec3 a = m.Apply({it.x, it.y + it.h, 0}), b = m.Apply({it.x + it.w, it.y, 0});
        return {static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1,
                static_cast<int>(std::ceil(b.x)) + 1, static_cast<int>(std::ceil(b.y)) + 1};
    }
    if (it.kind != DrawItem::Kind::Text || !textWidth_ || it.text.find('\n') != std::string::npos) return loose;
    if (!Upright(m)) return loose;
    const float sy = ScaleY(m), boxW = it.w * ScaleX(m), boxH = it.h * sy;
    const int px = static_cast<int>(std::lround(std::min(512.f, it.fontSize * sy)));
    if (px < 1 || boxH >= 1.8f * static_cast<float>(px)) return loose;  // may break into lines
    const float w = static_cast<float>(textWidth_(it.text, px, it.bold));
    const Vec3 a = m.Apply({it.x, it.y + it.h, 0});
    float x0 = a.x, x1 = a.x + boxW;
    if (w > boxW) {
        x0 = it.align == TextAlign::Left ? a.x : it.align == TextAlign::Right ? x1 - w : a.x + (boxW - w) / 2;
        x1 = x0 + w;
    }
    const float mid = a.y + boxH / 2, half = std::max(boxH / 2, static_cast<float>(px));
    return {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(mid - half)) - 2,
            static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(mid + half)) + 2};
}

std::optional<uint32_t> Backdrop::Under(size_t index, const DirtyRegion::Rect& r, bool onLayers) const {
    if (index < first_ || index > list_.items.size()) return std::nullopt;
    if (bounds_.size() < index - first_) {
        bounds_.resize(index - first_);
        known_.resize(index - first_, false);
    }
    // From the nearest item down: the first one that reaches into r decides.
    size_t layer = layers_.size();
    for (size_t i = index; i-- > first_;) {
        while (layer > 0 && layers_[layer - 1].index > i) --layer;
        const size_t k = i - first_;
        if (!known_[k]) {
            bounds_[k] = Bounds(i);
            known_[k] = true;
        }
        if (!bounds_[k].Intersects(r)) continue;
        if (onLayers && layer > 0 && layers_[layer - 1].index == i && layers_[layer - 1].Holds(r))
            return layers_[layer - 1].colour;
        return std::nullopt;
    }
    return colour_;
}

void Backdrop::AddLayer(size_t index, const DirtyRegion::Rect& inner, uint32_t colour, float radius) {
    if (inner.Empty() || (!layers_.empty() && layers_.back().index >= index)) return;  // drawn in list order
    layers_.push_back({index, inner, colour, std::max(radius, 0.f)});
}

// A rounded rectangle is convex: it holds a rectangle when it holds its four corners.
bool Backdrop::Layer::Holds(const DirtyRegion::Rect& r) const {
    if (r.x0 < inner.x0 || r.y0 < inner.y0 || r.x1 > inner.x1 || r.y1 > inner.y1) return false;
    if (radius <= 0) return true;
    const float cx0 = static_cast<float>(inner.x0) + radius, cx1 = static_cast<float>(inner.x1) - radius;
    const float cy0 = static_cast<float>(inner.y0) + radius, cy1 = static_cast<float>(inner.y1) - radius;
    for (int x : {r.x0, r.x1})
        for (int y : {r.y0, r.y1}) {
            const float dx = std::max({cx0 - static_cast<float>(x), 0.f, static_cast<float>(x) - cx1});
            const float dy = std::max({cy0 - static_cast<float>(y), 0.f, static_cast<float>(y) - cy1});
            if (dx * dx + dy * dy > radius * radius) return false;
        }
    return true;
}

}  // namespace engine
