/*
 * Compares the items of two successive frames and turns the differences into a few screen
 * rectangles to redraw. Update drives the rest: it gives each item a key, a pixel box and a hash,
 * looks the key up among the items remembered from the call before, and collects the boxes of
 * those that are new, changed, gone or moved in the drawing order. Merge reduces these to at most
 * six rectangles that do not overlap. The current items then replace the remembered ones.
 */
#include "engine/platform/sdl/DirtyRegion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/sdl/DrawHelpers.hpp"

namespace engine {
using namespace sdldraw;

void DirtyRegion::Rect::Add(const Rect& r) {
    if (r.Empty()) return;
    // An empty rectangle takes r whole: a minimum with its zeros would stretch {50, 60, 70, 80} to
    // {0, 0, 70, 80}.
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
    // Floats go in by their exact bits, so even a shift of a fraction of a pixel counts as a
    // change.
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
    // Inverted limits: the first point sets all four, and a line without points leaves x1 below
    // x0, which gives the empty rectangle at the end.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Vec3 p, float pad) {
        x0 = std::min(x0, p.x - pad), y0 = std::min(y0, p.y - pad);
        x1 = std::max(x1, p.x + pad), y1 = std::max(y1, p.y + pad);
    };
    if (it.kind == DrawItem::Kind::Line) {
        // Line points skip it.world and go straight to pixels. The square root of the determinant
        // is the mean length scale: a width of 3 at scale 2 pads by 3 * 2 + 2 = 8 pixels.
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

// A plain sum is enough because Merge keeps the rectangles apart. Update goes over to a full
// redraw when it passes half the screen, 240,000 pixels at 800 by 600.
int DirtyRegion::Result::Area() const {
    int a = 0;
    for (const Rect& r : rects) a += r.Area();
    return a;
}

void DirtyRegion::Merge(std::vector<Rect>& rects, Rect r) {
    if (r.Empty()) return;
    // Absorb everything it touches, again and again as it grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].Intersects(r)) {
                r.Add(rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                // The scan starts over, as the grown r may now touch a rectangle already passed.
                grew = true;
                break;
            }
    }
    rects.push_back(r);
    while (rects.size() > MaxRects) {
        // The pair whose union adds the least area.
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                Rect u = rects[i];
                u.Add(rects[j]);
                // Rectangles that are apart never give a negative value, so -1 can mean no pair
                // yet. Two 10 by 10 squares side by side, 10 apart, cost 300 - 200 = 100.
                const long extra = static_cast<long>(u.Area()) - rects[i].Area() - rects[j].Area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        Rect u = rects[bi];
        u.Add(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
        // The union may touch others, hence a full Merge; two went out for one put back, so the
        // recursion ends.
        Merge(rects, u);
    }
}

uint64_t DirtyRegion::Key(const DrawItem& it, size_t index, uint32_t ordinal) {
    // Items without a node can only be told apart by their place.
    if (it.nodeId == 0) return 0x8000000000000000ull | index;
    // Node 5, kind 1, ordinal 2 gives 5 * 4096 + 1024 + 2 = 21506.
    return it.nodeId << 12 | static_cast<uint64_t>(it.kind) << 10 | (ordinal & 0x3FF);
}

DirtyRegion::Result DirtyRegion::Update(const DisplayList& list, const Affine& toPixels, int w, int h,
                                        const std::function<bool(const DrawItem&)>& redraw) {
    const size_t n = list.items.size();
    Result out;
    out.full = !valid_ || w != width_ || h != height_;
    next_.clear();
    next_.reserve(n);
    std::vector<Rect> changed;
    // Previous places of the items met again, in the order they come now: those off the longest increasing run
    // were moved past others (a piece drawn above another now), which changes what they cover.
    std::vector<std::pair<size_t, Rect>> order;
    order.reserve(n);
    uint64_t lastNode = 0;
    uint32_t ordinal = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& it = list.items[i];
        // Counts neighbouring items of one node: nodes 7, 7, 9 get 0, 1, 0.
        ordinal = it.nodeId != 0 && it.nodeId == lastNode ? ordinal + 1 : 0;
        lastNode = it.nodeId;
        const uint64_t key = Key(it, i, ordinal);
        const Rect box = Bounds(it, toPixels, w);
        const uint64_t hash = Hash(it);
        // Stored even when everything is redrawn, so that the next call has something to compare
        // with.
        next_[key] = {hash, box, i, false};
        if (out.full) continue;
        const auto old = seen_.find(key);
        if (old == seen_.end()) {
            changed.push_back(box);  // new
            continue;
        }
        old->second.matched = true;
        if (old->second.hash != hash) {
            changed.push_back(old->second.box);
            changed.push_back(box);
        } else if (redraw(it)) {
            changed.push_back(box);
        }
        order.emplace_back(old->second.index, box);
    }
    if (!out.full) {
        for (const auto& [key, s] : seen_)
            if (!s.matched) changed.push_back(s.box);  // gone
        // Longest increasing run of previous places (patience sorting), to find the items that moved.
        std::vector<size_t> tails, tailAt, parent(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            // tails[p] is the smallest previous place that ends a run of p + 1 items, tailAt its
            // position in order. Previous places 0, 3, 1, 2 keep the run 0, 1, 2, so only the item
            // from place 3 counts as moved; gaps left by vanished items do no harm.
            const size_t pos = static_cast<size_t>(
                std::lower_bound(tails.begin(), tails.end(), order[k].first) - tails.begin());
            if (pos == tails.size()) {
                tails.push_back(order[k].first);
                tailAt.push_back(k);
            } else {
                tails[pos] = order[k].first;
                tailAt[pos] = k;
            }
            parent[k] = pos > 0 ? tailAt[pos - 1] : SIZE_MAX;
        }
        std::vector<bool> kept(order.size(), false);
        for (size_t k = tailAt.empty() ? SIZE_MAX : tailAt.back(); k != SIZE_MAX; k = parent[k]) kept[k] = true;
        // The present box is enough: where the hash changed, the old box is already in the list.
        for (size_t k = 0; k < order.size(); ++k)
            if (!kept[k]) changed.push_back(order[k].second);

        for (Rect r : changed) {
            r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
            Merge(out.rects, r);
        }
        // Past half the screen a whole redraw costs about the same and is simpler.
        if (out.Area() * 2 > w * h) out.full = true;
    }
    if (out.full) out.rects = {{0, 0, w, h}};
    seen_.swap(next_);
    width_ = w, height_ = h;
    valid_ = true;
    return out;
}

}  // namespace engine
