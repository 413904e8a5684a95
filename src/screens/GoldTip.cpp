#include "screens/GoldTip.hpp"

#include "engine/base/Log.hpp"

namespace screens {

void GoldTip::OnCreate() {
    ui::BaseView::OnCreate();
    ScheduleClose();
}

void GoldTip::OnOpen(const engine::Args& args) {
    ui::BaseView::OnOpen(args);
    if (engine::Text* t = goldText.Get())
        t->text = engine::Format("×{0}", {args.empty() ? std::string() : engine::ToText(args[0])});
    ScheduleClose();
}

// A delayed call of this component: it never runs once the tip is gone.
void GoldTip::ScheduleClose() {
    DelayCall([this] { PlayClose(); }, ShowTime);
}

}  // namespace screens
