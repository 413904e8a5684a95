#include "engine/scene/Component.hpp"

namespace engine {
Component::~Component() = default;
}  // namespace engine
