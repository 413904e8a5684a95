#pragma once

#include "engine/scene/Component.hpp"
#include "engine/base/Math.hpp"

namespace engine {

// Sits on the canvas root: gives it a layout rectangle of the reference resolution and scales it
// uniformly so that rectangle fits the 1920 x 1080 display canvas (scale 1 for the default).
class UIScaler : public Component {
public:
    static constexpr Vec2 DisplayCanvas{1920, 1080};

    Vec2 referenceResolution{1920, 1080};

    // A resolution without area is refused with a warning; the old one stays.
    void SetReferenceResolution(Vec2 resolution);
    float ScaleFactor() const;  // 1 for a reference resolution that is not positive
    // Sizes and scales the node for referenceResolution; false (and a warning) when it has no area.
    bool Apply();

protected:
    void OnCreate() override { (void)Apply(); }
};

}  // namespace engine
