#pragma once

#include "engine/parts/Camera.hpp"
#include "engine/scene/Component.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Object.hpp"
#include "engine/parts/UIScaler.hpp"

namespace core {

// Works out a reference resolution for a UI scaler from fixed values or the camera's pixel size.
// Nothing runs by itself: the owner calls ComputeResolution and ApplyResolution when it wants them.
class CanvasAdapter : public engine::Component {
public:
    engine::Vec2 resolution{0, 0};
    bool isFixWidth = false;
    float fixedWidth = 1125;
    bool isFixHeight = true;
    float fixedHeight = 2436;
    bool percentWidth = true;
    float percentWidthValue = 100;
    bool percentHeight = true;
    float percentHeightValue = 100;
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::UIScaler> canvasScaler;

    // False (and `resolution` unchanged) when a camera size is needed and there is no camera.
    [[nodiscard]] bool ComputeResolution();
    // False when there is no scaler.
    [[nodiscard]] bool ApplyResolution();
};

}  // namespace core
