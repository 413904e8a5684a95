#include "engine/parts/GroupOpacity.hpp"

namespace engine {

TweenPtr Fade(GroupOpacity* group, float to, float duration) {
    if (!group) return ToFloat(nullptr, nullptr, nullptr, to, duration);
    // The tween library stops touching its target once it is gone, so the raw pointer is never stale when used.
    return ToFloat(
        group, [group] { return group->alpha.Get(); }, [group](float v) { group->alpha = v; }, to, duration);
}

}  // namespace engine
