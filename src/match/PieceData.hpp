#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace match {

// What the board keeps of a piece beyond the match: its node and its yard. Where it stands on its route is the
// match state's (MatchState::Step), never the piece's.
struct PieceData {
    engine::Ref<engine::Node> node;
    engine::Vec3 homePos;  // the yard spot: the node's local position when the record was made
};

}  // namespace match
