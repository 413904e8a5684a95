#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

// Sits on the canvas root: gives it a layout rectangle of the reference resolution and scales it
// uniformly so that rectangle fits the display canvas (scale 1 for the default). On a canvas taller than wide,
// `portraitResolution` (when it has an area) is the reference instead, made taller to fill a taller canvas; the
// display canvas comes from the host.
class UIScaler : public Component {
public:
    static constexpr Vec2 DisplayCanvas{1920, 1080};  // the canvas of a wide screen

    Vec2 referenceResolution{1920, 1080};
    Vec2 portraitResolution{0, 0};

    // A resolution without area is refused with a warning; the old one stays.
    void SetReferenceResolution(Vec2 resolution);
    float ScaleFactor() const;  // 1 for a reference resolution that is not positive
    // Sizes and scales the node for the resolution in use; false (and a warning) when it has no area.
    bool Apply();
    // The resolution in use: the portrait one on a canvas taller than wide, when there is one.
    Vec2 Resolution() const;
    // The host's display canvas (the wide one without a host).
    Vec2 Canvas() const;

    // The canvas turned: sized again, and every layout rectangle below keeps its anchored position, so what is
    // anchored to an edge or a corner follows it.
    void OnCanvasChanged() override;

protected:
    void OnCreate() override { (void)Apply(); }
};

}  // namespace engine
