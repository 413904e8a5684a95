#pragma once

#include "engine/scene/Node.hpp"

namespace core {

// Endless node animations. Each first stops the node's running tweens where they stand.
class TweenEffects {
public:
    // Bobs the node 10 units up from its local y and back, 0.3 s each way (in-out-sine).
    static void PlayFloat(engine::Node* node);
    // Breathes the node's local scale to 0.1 more on every axis and back, 0.3 s each way (in-sine).
    static void PlayBreath(engine::Node* node);

    // Steps a second an endless animation asks for: a window or a page where nothing else moves draws this often
    // instead of at the display rate. A slow pulse looks smooth at ten, and a phone's battery lasts.
    static constexpr float EndlessPace = 10;
};

}  // namespace core
