#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Node.hpp"
#include "ui/UIButton.hpp"

namespace ui {

// The base of the game's scene components: buttons that click, delayed calls owned by the component,
// sound, and subscription of the class's own event marks.
class BaseComponent : public engine::Component {
public:
    // Adds a new button to `node` (also when it has one) whose `kind` handler plays "click" and then runs
    // `action` (which may be empty). Null, with a warning, when there is no node.
    UIButton* BindButton(engine::Node* node, std::function<void()> action, BtnTransition transition,
                         UIButtonEvent kind);
    // Runs `action` after `seconds` of game time, or on the next frame for 0 or less; never within this
    // call, and never once this component is destroyed.
    void DelayCall(std::function<void()> action, float seconds);

    // Fire and forget; nothing plays while the stored switch is off.
    void PlaySfx(const std::string& sfxName, bool isLoop = false);
    void PlayBgm(const std::string& bgmName, bool isLoop);
    void SetSfxOff(bool off);
    void SetBgmOff(bool off);
    void SetSoundOff(bool off);

    // Subscribes / unsubscribes the event marks declared by this component's own class.
    void RegisterEvents();
    void UnregisterEvents();
};

}  // namespace ui
