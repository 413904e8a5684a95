#pragma once

#include <cstddef>

#include "engine/base/Math.hpp"

namespace engine {
class Scene;
}

namespace app {

// Effects that adapt to the screen read the cameras' pixel size: this keeps every camera of the scene at the
// output's size, walking the scene only when the scene, its roots or the size have changed.
class CameraFit {
public:
    void Follow(engine::Scene& scene, engine::Vec2 outputSize);

private:
    const engine::Scene* scene_ = nullptr;
    size_t roots_ = 0;
    engine::Vec2 size_;
};

}  // namespace app
