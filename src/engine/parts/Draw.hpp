#pragma once

#include "engine/platform/Render.hpp"

namespace engine {

class Scene;

// Fills `out` with what the scene shows this frame, in drawing order: depth first over active nodes,
// a parent before its children, siblings in index order (later on top); per node its images, then its
// texts, then its lines. Group opacity is multiplied into the colours; fully transparent items are left out.
// Reuses the list's storage: it runs every frame.
void BuildDisplayList(Scene& scene, DisplayList& out);

}  // namespace engine
