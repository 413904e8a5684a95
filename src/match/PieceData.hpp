#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace match {

// One piece's progress. Between moves, for colour c: step 0 exactly when pathIndex is absent;
// step 1..51 on ring cell (StartIndex[c] + step - 1) mod 52; step 52..57 on cell `step` of c's column.
struct PieceData {
    engine::Ref<engine::Node> node;
    std::optional<int32_t> pathIndex;  // absent while at home
    int32_t step = 0;
    engine::Vec3 homePos;  // the yard spot: the node's local position when the record was made
};

}  // namespace match
