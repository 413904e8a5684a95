#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/Render.hpp"

namespace engine {

// What changed on screen since the last frame, found by comparing display lists item by item, so that a
// window only redraws and presents that part: a screen where one button pulses costs what the button covers.
class DirtyRegion {
public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, [x0, x1) x [y0, y1)
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
        void Add(const Rect& r);
        bool Intersects(const Rect& r) const { return r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1; }
    };
    struct Result {
        bool full = true;  // redraw everything
        Rect rect;         // otherwise this (empty: nothing changed)
    };

    // Compares with the list of the previous call. `redraw` names items to redraw even when unchanged
    // (drawn approximately last frame); `full` forces a whole redraw.
    Result Update(const DisplayList& list, const Affine& canvasToPixels, int outputWidth, int outputHeight,
                  const std::function<bool(const DrawItem&)>& redraw, bool full);
    // The next Update redraws everything (the window was uncovered, or its contents lost).
    void Invalidate() { valid_ = false; }

    // Where an item may leave pixels, with a margin for soft edges; texts that may overflow their box widely.
    static Rect Bounds(const DrawItem& item, const Affine& canvasToPixels, int outputWidth);
    static uint64_t Hash(const DrawItem& item);

private:
    std::vector<uint64_t> hashes_;
    std::vector<Rect> boxes_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace engine
