#include "engine/Component.hpp"

namespace engine {
Component::~Component() = default;
}  // namespace engine
