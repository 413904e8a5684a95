/*
 * Turns the node about the negative z axis by an angle scaled to the frame's delta.
 */
#include "core/effects/Rotator.hpp"

#include "engine/scene/Node.hpp"

namespace core {

void Rotator::OnUpdate(float dt) {
    GetNode()->Rotate({0, 0, -1}, rotationSpeed * dt);
}

}  // namespace core
