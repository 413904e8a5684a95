#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Render.hpp"
#include "engine/platform/sdl/DirtyRegion.hpp"

namespace engine {

// The plain colour a frame starts from (the clear colour, or an opaque rectangle over the whole canvas), and
// where nothing but it lies under a given place. Something translucent there can be blended onto that colour
// once and then copied opaque, which the software renderer does several times faster than blending each frame.
class Backdrop {
public:
    // Width in pixels of one line of text at a pixel size.
    using TextWidth = std::function<int(const std::string& text, int pixelSize, bool bold)>;

    // `area` is the canvas in pixels; the list must outlive this object.
    Backdrop(const DisplayList& list, const Affine& canvasToPixels, int outputWidth, const DirtyRegion::Rect& area,
             TextWidth textWidth = {});

    // The plain colour (opaque ARGB) that fills `r` before the item at `index` is drawn: the backdrop, or (with
    // `onLayers`) an opaque layer of one colour drawn over it this frame.
    std::optional<uint32_t> Under(size_t index, const DirtyRegion::Rect& r, bool onLayers = true) const;
    // The item at `index` was drawn as one opaque colour inside `inner` (its corners rounded by `radius`
    // pixels): what lies on it may be blended onto that colour.
    void AddLayer(size_t index, const DirtyRegion::Rect& inner, uint32_t colour, float radius = 0);
    uint32_t Colour() const { return colour_; }
    // Whether the first item is the opaque rectangle over the whole canvas (so it needs no clear before it).
    bool FirstCovers() const { return first_ == 1; }

private:
    DirtyRegion::Rect Bounds(size_t index) const;

    struct Layer {
        size_t index = 0;
        DirtyRegion::Rect inner;
        uint32_t colour = 0;
        float radius = 0;
        bool Holds(const DirtyRegion::Rect& r) const;
    };
    const DisplayList& list_;
    Affine toPixels_;
    int outputWidth_;
    TextWidth textWidth_;
    std::vector<Layer> layers_;
    uint32_t colour_ = 0;
    size_t first_ = 0;  // the first item drawn over the backdrop
    mutable std::vector<DirtyRegion::Rect> bounds_;  // of items [first_, ...), filled as asked
    mutable std::vector<bool> known_;
};

}  // namespace engine
