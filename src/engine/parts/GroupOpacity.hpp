#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

// Opacity of a node and everything under it, multiplied down the tree (drawn clamped to 0..1, so easing
// curves may overshoot). 0 draws nothing but does not stop touches; only an inactive node receives none.
class GroupOpacity final : public Component {
public:
    Drawn<float> alpha{this, 1};
};

// Tweens the group's alpha to `to`; the group is the tween's target (KillTarget(group) stops it).
// A null group is logged and gives a tween that ends at its first update.
TweenPtr Fade(GroupOpacity* group, float to, float duration);

}  // namespace engine
