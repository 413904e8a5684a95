/*
 * Starts endless back-and-forth tweens on a node after killing those that already target it.
 */
#include "core/effects/TweenEffects.hpp"

#include "engine/scene/SceneHost.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace core {

void TweenEffects::PlayFloat(engine::Node* node) {
    if (!node) return;
    node->Host()->Tweens().KillTarget(node);
    // Read after the kill, so the new swing starts where the node stands: stopped 4 units up, it
    // moves between 4 and 14 above the old base.
    const float y0 = node->LocalPosition().y;
    engine::MoveLocalY(node, y0 + 10, 0.3f)
        ->SetEase(engine::Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetPace(EndlessPace);
}

void TweenEffects::PlayBreath(engine::Node* node) {
    if (!node) return;
    node->Host()->Tweens().KillTarget(node);
    const engine::Vec3 s = node->LocalScale();
    engine::ScaleLocal(node, s + engine::Vec3{0.1f, 0.1f, 0.1f}, 0.3f)
        ->SetEase(engine::Ease::InSine)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetPace(EndlessPace);
}

}  // namespace core
