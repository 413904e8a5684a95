#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"

namespace screens {

// One coin of a burst: from the start to its scattered ring point, then to the gold icon.
struct CoinFlight {
    engine::Ref<engine::Node> coin;
    engine::Vec3 from;
    engine::Vec3 ringPoint;
    engine::Vec3 to;
    float distance = 0;  // from ringPoint to `to`
};

}  // namespace screens
