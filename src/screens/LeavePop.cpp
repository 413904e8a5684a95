#include "screens/LeavePop.hpp"

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"

namespace screens {

void LeavePop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(stayBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // Entering the home view closes this pop-up with every other.
    BindButton(
        leaveBtn.Get(), [] { core::EventCenter::Dispatch(core::events::BackHome, {}); }, ui::BtnTransition::SCALE,
        ui::UIButtonEvent::CLICK);
}

}  // namespace screens
