#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/base/Math.hpp"
#include "engine/data/Resource.hpp"

namespace engine {

// A polyline through world-space points (canvas units), its width running from startWidth to endWidth.
class LineRenderer final : public Component {
public:
    Drawn<std::shared_ptr<Material>> material{this};
    Drawn<std::vector<Vec3>> positions{this};
    Drawn<float> startWidth{this, 1};
    Drawn<float> endWidth{this, 1};
    Drawn<Color> color{this};

    int PositionCount() const { return static_cast<int>(positions->size()); }
    // New points start at the origin; a negative count clears the line.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored with a warning.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;  // the origin for an index out of range
};

}  // namespace engine
