/*
 * Turns its node about the negative z axis, scaled by `dt` so the speed does not depend on the
 * frame rate.
 */
#include "core/Rotator.hpp"

#include "engine/Node.hpp"

namespace core {

void Rotator::OnUpdate(float dt) {
    GetNode()->Rotate({0, 0, -1}, rotationSpeed * dt);
}

}  // namespace core
