#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

// The window's size in pixels, set by the app; effects that adapt to the screen read it.
class Camera : public Component {
public:
    int pixelWidth = 1920;
    int pixelHeight = 1080;
};

}  // namespace engine
