#include "engine/platform/sdl/DirtyRegion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/DrawHelpers.hpp"

namespace engine {
using namespace sdldraw;

void DirtyRegion::Rect::Add(const Rect& r) {
    if (r.Empty()) return;
    if (Empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
}

uint64_t DirtyRegion::Hash(const DrawItem& it) {
    Signature s;
    s.Add(static_cast<uint64_t>(it.kind) | static_cast<uint64_t>(it.shape) << 8 |
          static_cast<uint64_t>(it.align) << 16 | static_cast<uint64_t>(it.bold) << 24 |
          static_cast<uint64_t>(static_cast<uint32_t>(it.points)) << 32);
    s.Add(it.nodeId);
    s.Add(it.cacheRoot);
    for (float v :
         {it.world.a, it.world.b, it.world.c, it.world.d, it.world.tx, it.world.ty, it.x, it.y, it.w, it.h, it.color.r,
          it.color.g, it.color.b, it.color.a, it.radius, it.fontSize, it.lineWidth, it.lineEndWidth})
        s.AddBits(v);
    s.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(it.sprite.get())));
    s.Add(static_cast<uint64_t>(IsGrey(it)));
    s.Add(it.text);
    for (const Vec3& p : it.linePoints) {
        s.AddBits(p.x);
        s.AddBits(p.y);
    }
    return s.Value();
}

DirtyRegion::Rect DirtyRegion::Bounds(const DrawItem& it, const Affine& toPixels, int outputWidth) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Vec3 p, float pad) {
        x0 = std::min(x0, p.x - pad), y0 = std::min(y0, p.y - pad);
        x1 = std::max(x1, p.x + pad), y1 = std::max(y1, p.y + pad);
    };
    if (it.kind == DrawItem::Kind::Line) {
        const float pad = std::max(it.lineWidth, it.lineEndWidth) * std::sqrt(std::fabs(Det(toPixels))) + 2;
        for (const Vec3& p : it.linePoints) add(toPixels.Apply(p), pad);
    } else {
        const Affine m = toPixels * it.world;
        for (Vec3 c :
             {Vec3{it.x, it.y}, Vec3{it.x + it.w, it.y}, Vec3{it.x, it.y + it.h}, Vec3{it.x + it.w, it.y + it.h}})
            add(m.Apply(c), 2);
        if (it.kind == DrawItem::Kind::Text) {
            // A text may be wider than its box and, broken into lines, taller: take its whole band of rows.
            const float extra = it.fontSize * ScaleY(m);
            x0 = 0, x1 = static_cast<float>(outputWidth);
            y0 -= extra, y1 += extra;
        }
    }
    if (x1 < x0) return {};
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
            static_cast<int>(std::ceil(y1))};
}

DirtyRegion::Result DirtyRegion::Update(const DisplayList& list, const Affine& toPixels, int w, int h,
                                        const std::function<bool(const DrawItem&)>& redraw, bool full) {
    const size_t n = list.items.size();
    std::vector<uint64_t> hashes(n);
    std::vector<Rect> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        hashes[i] = Hash(list.items[i]);
        boxes[i] = Bounds(list.items[i], toPixels, w);
    }
    Result out;
    out.full = full || !valid_ || w != width_ || h != height_ || n != hashes_.size();
    if (!out.full) {
        for (size_t i = 0; i < n; ++i) {
            if (hashes[i] != hashes_[i]) {
                out.rect.Add(boxes_[i]);
                out.rect.Add(boxes[i]);
            } else if (redraw(list.items[i])) {
                out.rect.Add(boxes[i]);
            }
        }
        out.rect = {std::max(out.rect.x0, 0), std::max(out.rect.y0, 0), std::min(out.rect.x1, w),
                    std::min(out.rect.y1, h)};
        if (out.rect.Empty()) out.rect = {};
        // Past half the screen a whole redraw costs about the same and is simpler.
        if (out.rect.Area() * 2 > w * h) out.full = true;
    }
    if (out.full) out.rect = {0, 0, w, h};
    hashes_.swap(hashes);
    boxes_.swap(boxes);
    width_ = w, height_ = h;
    valid_ = true;
    return out;
}

}  // namespace engine
