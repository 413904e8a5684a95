#pragma once

#include <string>

#include "engine/base/KeyPress.hpp"
#include "engine/base/Math.hpp"
#include "engine/platform/Letterbox.hpp"

namespace engine {

struct WebInputEvent {
    enum class Type { None, PointerDown, PointerUp, PointerMove, Back, Resized, KeyDown };
    Type type = Type::None;
    Vec2 canvas;           // canvas units, for pointer events
    Key key = Key::Space;  // KeyDown
    bool shift = false;
};

// The page's canvas as the game's window: keeps its pixels matched to the element's size times the device
// pixel ratio (sharp on high-density screens), and turns the page's pointer, touch and key events into the
// engine's, in canvas units through the same letterbox the renderer draws with. One finger or the mouse is
// the pointer; other fingers are ignored while it is down.
class WebCanvas {
public:
    explicit WebCanvas(std::string selector = "#canvas", Vec2 canvasSize = {1920, 1080});

    // Resizes the canvas's pixels when the page changed; true when it did (the frame must be drawn whole).
    bool FitToPage();
    // The display canvas the page's events are mapped to.
    void SetCanvasSize(Vec2 canvas) {
        canvasSize_ = canvas;
        box_ = Letterbox::Fit(canvasSize_, output_.x, output_.y);
    }
    // Pixels of the canvas.
    Vec2 OutputSize() const { return output_; }
    // The next queued event; false when there is none.
    bool Poll(WebInputEvent& e);
    // Where a canvas point lies on the page, in CSS pixels from the page's top left (for page scripts).
    Vec2 ToPage(Vec2 canvasPoint) const;

private:
    std::string selector_;
    Vec2 canvasSize_;
    Vec2 output_;
    Letterbox box_;
};

}  // namespace engine
