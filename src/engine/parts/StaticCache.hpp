#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

// Marks a subtree that does not change from frame to frame (a background): every item drawn under it carries
// this node's id as its cache root, so a back end may draw the run once into a texture and reuse it.
class StaticCache final : public Component {};

}  // namespace engine
