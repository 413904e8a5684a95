#include "screens/DetailsPop.hpp"

namespace screens {

void DetailsPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

}  // namespace screens
