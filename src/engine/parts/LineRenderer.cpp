/*
 * Resizes a line's point list and reads or writes single points, checking each index against the
 * present count first.
 */
#include "engine/parts/LineRenderer.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Points below the new count keep their values: going from 5 to 3 drops the last two.
    positions.Edit().resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning(Format("LineRenderer on \"{0}\": position {1} is outside 0..{2}",
                            {GetNode() ? GetNode()->Name() : std::string(), std::to_string(index),
                             std::to_string(PositionCount() - 1)}));
        return;
    }
    // Edit() is called only for a differing value, so setting the same point again leaves the list
    // untouched.
    if (positions.Get()[static_cast<size_t>(index)] != position) positions.Edit()[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return positions.Get()[static_cast<size_t>(index)];
}

}  // namespace engine
