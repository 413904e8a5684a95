#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/Render.hpp"

namespace engine {

// The procedural shapes as anti-aliased coverage masks, computed from signed distances (about one pixel of edge).
class ShapeRaster {
public:
    struct Params {
        Shape shape = Shape::Rect;
        int width = 0, height = 0;  // pixels
        float radius = 0;           // pixels for RoundRect corners, Ring thickness and Triangle rounding; Star: ratio
        int points = 5;             // star points; triangle direction 0 up, 1 right, 2 down, 3 left
        bool operator==(const Params&) const = default;
    };

    // Coverage 0..255 of the shape filling a width × height box, row-major, top row first (screen orientation).
    static std::vector<uint8_t> Coverage(const Params& p);
    // Signed distance in pixels from a point of the box (y down) to the shape's edge, negative inside.
    static float Distance(const Params& p, float x, float y);

    static constexpr float DefaultStarRatio = 0.45f;
};

struct ShapeParamsHash {
    size_t operator()(const ShapeRaster::Params& p) const noexcept;
};

}  // namespace engine
