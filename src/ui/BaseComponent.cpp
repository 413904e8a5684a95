/*
 * Gives scene components short ways to bind buttons, delay calls, play sound and subscribe to
 * events. Apart from the button set-up, the methods hand their work to the scene host or to static
 * services, and nothing is stored in the component.
 */
#include "ui/BaseComponent.hpp"

#include "core/services/AudioManager.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/base/Log.hpp"
#include "engine/time/Task.hpp"

namespace ui {

UIButton* BaseComponent::BindButton(engine::Node* node, std::function<void()> action, BtnTransition transition,
                                    UIButtonEvent kind) {
    if (!node) {
        // A template reference that points nowhere: the rest of the view still works.
        engine::Log::Warning("BindButton: no node to bind on " + GetNode()->Name());
        return nullptr;
    }
    auto* button = node->AddComponent<UIButton>();
    button->AddHandler(
        [action = std::move(action)](UIButton*) {
            core::AudioManager::PlaySfx("click", false);
            // The click comes first and does not depend on the action, so a button with an empty
            // one still sounds.
            if (action) action();
        },
        kind);
    button->transition = transition;
    return button;
}

void BaseComponent::DelayCall(std::function<void()> action, float seconds) {
    // Passing this ties the call to the component's life. Without a host the action is dropped
    // silently.
    if (engine::SceneHost* host = GetNode()->Host()) host->DelayCall(this, seconds, std::move(action));
}

void BaseComponent::PlaySfx(const std::string& sfxName, bool isLoop) { core::AudioManager::PlaySfx(sfxName, isLoop); }
void BaseComponent::PlayBgm(const std::string& bgmName, bool isLoop) { core::AudioManager::PlayBgm(bgmName, isLoop); }
// The switches go to the shared AudioManager, so they are not settings of this component alone.
void BaseComponent::SetSfxOff(bool off) { core::AudioManager::SetSfxOff(off); }
void BaseComponent::SetBgmOff(bool off) { core::AudioManager::SetBgmOff(off); }
void BaseComponent::SetSoundOff(bool off) { core::AudioManager::SetSoundOff(off); }

void BaseComponent::RegisterEvents() { core::PreloadEvent::Register(this); }
void BaseComponent::UnregisterEvents() { core::PreloadEvent::Unregister(this); }

}  // namespace ui
