/*
 * Fits a canvas into an output and converts points both ways between the two. Fit sets the offset
 * and scale that the conversions share.
 */
#include "engine/platform/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(Vec2 canvas, float outputWidth, float outputHeight) {
    Letterbox box;
    box.canvas = canvas;
    if (canvas.x <= 0 || canvas.y <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        // A zero scale marks an unusable size; ToCanvas tests for it before dividing.
        box.scale = 0;
        return box;
    }
    box.scale = std::min(outputWidth / canvas.x, outputHeight / canvas.y);
    box.width = canvas.x * box.scale;
    box.height = canvas.y * box.scale;
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::CanvasFor(Vec2 output) {
    // Written as negations so that NaN also takes the landscape canvas. A 1000 by 1100 output asks
    // for a height of 1188, which is raised to 1920.
    if (!(output.x > 0) || !(output.y > output.x)) return {1920, 1080};
    const float tall = std::round(PortraitWidth * output.y / output.x);
    return {PortraitWidth, std::clamp(tall, PortraitMinHeight, PortraitMaxHeight)};
}

Affine Letterbox::CanvasToPixels() const {
    return {scale, 0, 0, -scale, x + width / 2, y + height / 2, 0};
}

Vec2 Letterbox::ToPixels(Vec2 p) const {
    return {x + width / 2 + p.x * scale, y + height / 2 - p.y * scale};
}

Vec2 Letterbox::ToCanvas(Vec2 px) const {
    if (scale <= 0) return {};
    return {(px.x - x - width / 2) / scale, (y + height / 2 - px.y) / scale};
}

}  // namespace engine
