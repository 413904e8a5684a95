#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/platform/Render.hpp"

namespace engine {

// What changed on screen since the last frame, so that a window only redraws and presents that part: a screen
// where one button pulses costs what the button covers. Items are matched by their node (and their place among
// that node's items), not by their place in the list, so that items coming, going or being reordered change
// only what they cover; the change is kept as a few rectangles, so that two distant changes stay small.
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
        bool full = true;         // redraw everything
        std::vector<Rect> rects;  // otherwise these, apart (none: nothing changed)
        int Area() const;
    };
    static constexpr size_t MaxRects = 6;

    // Compares with the list of the previous call. `redraw` names items to redraw even when unchanged
    // (drawn approximately last frame, or in a static run drawn anew).
    Result Update(const DisplayList& list, const Affine& canvasToPixels, int outputWidth, int outputHeight,
                  const std::function<bool(const DrawItem&)>& redraw);
    // The next Update redraws everything (the window was uncovered, or its contents lost).
    void Invalidate() { valid_ = false; }

    // Where an item may leave pixels, with a margin for soft edges; texts that may overflow their box widely.
    static Rect Bounds(const DrawItem& item, const Affine& canvasToPixels, int outputWidth);
    static uint64_t Hash(const DrawItem& item);

    // Adds r to the set, merging it with one it touches, and the closest pair while there are too many.
    static void Merge(std::vector<Rect>& rects, Rect r);

private:
    struct Seen {
        uint64_t hash = 0;
        Rect box;
        size_t index = 0;  // place in the list
        bool matched = false;
    };
    static uint64_t Key(const DrawItem& item, size_t index, uint32_t ordinal);
    std::unordered_map<uint64_t, Seen> seen_, next_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace engine
