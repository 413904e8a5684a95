/*
 * Wires the pop-up's three buttons on creation: close and keep share one behaviour and just close
 * it, while new asks the UIManager, if there is one, to enter GameView.
 */
#include "screens/NewMatchPop.hpp"

#include "ui/UIManager.hpp"

namespace screens {

void NewMatchPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        keepBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // Entering the game view closes this pop-up with every other.
    BindButton(
        newBtn.Get(),
        [] {
            if (ui::UIManager::inst) ui::UIManager::inst->EnterView("GameView", {});
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

}  // namespace screens
