#include "screens/HomeView.hpp"

#include "core/utils/CommonUtils.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "ui/UIManager.hpp"

namespace screens {

void HomeView::OnCreate() {
    ui::BaseView::OnCreate();
    engine::Node* button = startBtn.Get();
    if (!button) {
        engine::Log::Error(engine::Format("HomeView \"{0}\": startBtn is not set", {GetNode()->Name()}));
        return;
    }
    BindButton(
        button, [this] { OnStartClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* pulse = button->Child(0)) core::CommonUtils::PulseScale(pulse);
}

void HomeView::OnStartClick() {
    if (engine::Node* button = startBtn.Get())
        if (engine::Node* pulse = button->Child(0)) engine::Engine::Get().Tweens().KillTarget(pulse, false);
    if (ui::UIManager::inst) ui::UIManager::inst->EnterView("GameView", {});
}

}  // namespace screens
