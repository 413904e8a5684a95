#pragma once

#include "engine/base/Math.hpp"

namespace engine {

// Where the canvas lands in an output of some pixel size: scaled to fit, aspect kept, centred, bars around it.
// Canvas units have their origin at the centre and y up; output pixels have theirs at the top left and y down.
struct Letterbox {
    float x = 0, y = 0;           // top-left corner of the canvas area, in output pixels
    float width = 0, height = 0;  // size of the canvas area, in output pixels
    float scale = 1;              // output pixels per canvas unit
    Vec2 canvas{1920, 1080};

    static Letterbox Fit(Vec2 canvas, float outputWidth, float outputHeight);
    // The canvas for an output of that shape: 1920 by 1080 unless it is taller than wide; then 1080 wide and as
    // tall as the output's shape asks, between 1920 and 2400 (a phone held upright is about 1080 by 2400).
    static Vec2 CanvasFor(Vec2 output);
    static constexpr float PortraitWidth = 1080, PortraitMinHeight = 1920, PortraitMaxHeight = 2400;

    // Canvas space to output pixels, as an affine map (it flips y).
    Affine CanvasToPixels() const;
    Vec2 ToPixels(Vec2 canvasPoint) const;
    Vec2 ToCanvas(Vec2 pixel) const;
};

}  // namespace engine
