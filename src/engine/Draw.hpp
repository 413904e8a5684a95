#pragma once
// Placeholder: building the display list is being written; only what Engine uses is here.
#include "engine/Render.hpp"
namespace engine {
class Scene;
inline void BuildDisplayList(Scene& scene, DisplayList& out) { (void)scene; out.items.clear(); }
}  // namespace engine
