#pragma once

#include "engine/scene/Component.hpp"

namespace core {

// Spins its node; a positive speed turns it clockwise on screen.
class Rotator : public engine::Component {
public:
    float rotationSpeed = 50;  // degrees per second of game time

protected:
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return rotationSpeed == 0 ? Forever : 0; }
};

}  // namespace core
