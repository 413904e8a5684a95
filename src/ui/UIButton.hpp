#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/input/Pointer.hpp"

namespace ui {

enum class UIButtonEvent : int32_t { CLICK = 0, DOWN = 1, Move = 2, UP = 3, EXIT = 4, PRESS = 5 };
enum class BtnTransition : int32_t { NONE = 0, SCALE = 1 };

// The game's only button: six kinds of pointer event with their own handler lists, an optional shrink while
// pressed, and a long press raised from a one-shot timer.
class UIButton : public engine::Component, public engine::PointerHandler {
public:
    using Handler = std::function<void(UIButton*)>;

    bool interactable = true;  // false: every pointer notification is dropped
    BtnTransition transition = BtnTransition::SCALE;
    float longPressTime = 0.6f;  // seconds

    // Appends to the list of `kind`; handlers run in the order they were added and are never removed.
    void AddHandler(Handler handler, UIButtonEvent kind);

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnPointerEnter() override {}
    void OnPointerExit() override;
    void OnPointerMove() override;

    // The pending long-press timer, 0 when none.
    uint64_t PressTimer() const { return pressTimer; }

protected:
    void OnDestroy() override;

private:
    void Raise(const std::vector<Handler>& list);
    void CancelPressTimer();
    void Release(const std::vector<Handler>& list);
    void PlayPressScale();
    void PlayReleaseScale();
    engine::Vec2 RestScale() const;
    void OnLongPress();

    std::vector<Handler> clickHandlers, downHandlers, moveHandlers, upHandlers, exitHandlers, pressHandlers;
    uint64_t pressTimer = 0;
};

}  // namespace ui
