/*
 * Sorts pointer notifications into handler lists and times a long press beside them. A press
 * starts a timer and, with SCALE, shrinks the node; up and exit both go through Release, which
 * cancels the timer and restores the scale before handlers run. pressTimer links these calls and
 * is 0 when nothing is pending.
 */
#include "ui/UIButton.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/scene/Node.hpp"
#include "engine/time/Timer.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace ui {
namespace {

constexpr float PressedScale = 0.8f;
constexpr float ScaleTime = 0.1f;

// longPressTime in milliseconds, rounded to nearest with ties to even (0.6 s is 600 ms).
uint32_t DueMs(float seconds) {
    const float ms = std::nearbyint(seconds * 1000.0f);
    // Written as a negation so that NaN, which fails every comparison, gives 0 as well.
    if (!(ms > 0)) return 0;
    // As a float this constant is 4294967296, so whatever passes the test fits the cast below.
    if (ms >= 4294967295.0f) return 4294967295u;
    return static_cast<uint32_t>(ms);
}

}  // namespace

void UIButton::AddHandler(Handler handler, UIButtonEvent kind) {
    switch (kind) {
        case UIButtonEvent::CLICK: clickHandlers.push_back(std::move(handler)); break;
        case UIButtonEvent::DOWN: downHandlers.push_back(std::move(handler)); break;
        case UIButtonEvent::Move: moveHandlers.push_back(std::move(handler)); break;
        case UIButtonEvent::UP: upHandlers.push_back(std::move(handler)); break;
        case UIButtonEvent::EXIT: exitHandlers.push_back(std::move(handler)); break;
        case UIButtonEvent::PRESS: pressHandlers.push_back(std::move(handler)); break;
    }
}

void UIButton::Raise(const std::vector<Handler>& list) {
    // A handler may add handlers (the list may grow and move) or close the view that holds this button.
    const size_t count = list.size();
    // The count is taken first: a handler added during the run waits for the next event. With two
    // handlers, the first adding a third, two run.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        // Copied because a handler that adds to this list may make it reallocate while the handler
        // is still running.
        Handler h = list[i];
        if (h) h(this);
    }
}

void UIButton::CancelPressTimer() {
    if (pressTimer == 0) return;
    if (auto* e = engine::Engine::TryGet()) e->Timer().Cancel(pressTimer);
    pressTimer = 0;
}

void UIButton::OnPointerDown() {
    if (!interactable) return;
    // A second press without a release would otherwise leave the first timer running with its id
    // lost.
    CancelPressTimer();
    engine::Ref<UIButton> self(this);
    pressTimer = engine::Engine::Get().Timer().Schedule(DueMs(longPressTime), [self] {
        if (UIButton* b = self.Get()) b->OnLongPress();
    });
    if (transition == BtnTransition::SCALE) PlayPressScale();
    Raise(downHandlers);
}

void UIButton::Release(const std::vector<Handler>& list) {
    CancelPressTimer();
    if (transition == BtnTransition::SCALE) PlayReleaseScale();
    Raise(list);
}

void UIButton::OnPointerUp() {
    if (!interactable) return;
    Release(upHandlers);
}

void UIButton::OnPointerExit() {
    if (!interactable) return;
    Release(exitHandlers);
}

void UIButton::OnPointerMove() {
    if (!interactable) return;
    Raise(moveHandlers);
}

void UIButton::OnPointerClick() {
    if (!interactable) return;
    Raise(clickHandlers);
}

void UIButton::OnLongPress() {
    // The timer has fired, so its id is spent; clearing it first lets handlers see none pending.
    pressTimer = 0;
    Raise(pressHandlers);
}

void UIButton::PlayPressScale() {
    engine::Node* node = GetNode();
    // A centred pivot makes the button shrink towards its middle instead of a corner or an edge.
    if (auto* rect = node->GetComponent<engine::LayoutRect>()) rect->SetPivot({0.5f, 0.5f});
    auto& tweens = node->Host()->Tweens();
    tweens.KillTarget(node);
    const engine::Vec2 rest = RestScale();
    // Relative to the rest scale: a button resting at 1.5 shrinks to 1.2, a plain one to 0.8.
    engine::ScaleLocal(node, {rest.x * PressedScale, rest.y * PressedScale, PressedScale}, ScaleTime);
}

// A button posed larger on an upright screen rests at that pose's scale.
engine::Vec2 UIButton::RestScale() const {
    const auto* pose = GetNode()->GetComponent<engine::PortraitPose>();
    return pose ? pose->RestScale() : engine::Vec2{1, 1};
}

void UIButton::PlayReleaseScale() {
    engine::Node* node = GetNode();
    auto& tweens = node->Host()->Tweens();
    // After a quick tap the shrink may still be running; the way back starts from whatever scale
    // it has reached.
    tweens.KillTarget(node);
    const engine::Vec2 rest = RestScale();
    engine::ScaleLocal(node, {rest.x, rest.y, 1}, ScaleTime);
}

void UIButton::OnDestroy() {
    // Tweens and timers belong to the host and the engine, not to the button, so they are stopped
    // here.
    if (engine::SceneHost* host = GetNode()->Host()) host->Tweens().KillTarget(GetNode());
    CancelPressTimer();
}

}  // namespace ui
