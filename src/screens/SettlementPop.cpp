#include "screens/SettlementPop.hpp"

#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/base/Log.hpp"
#include "match/GameData.hpp"

namespace screens {

void SettlementPop::OnCreate() {
    ui::BaseView::OnCreate();
    // The pop-up does not close itself on the way home: entering the home view removes it.
    auto backHome = [] { core::EventCenter::Dispatch(core::events::BackHome, {}); };
    BindButton(closeBtn.Get(), backHome, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(backBtn.Get(), backHome, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        againBtn.Get(), [this] { OnAgainClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

void SettlementPop::OnOpen(const engine::Args& args) {
    ui::BaseView::OnOpen(args);
    const auto index = static_cast<size_t>(match::GameData::Instance()->winColor);
    engine::Node* banners = win.Get();
    engine::Node* banner = banners ? banners->Child(index) : nullptr;
    if (!banner) {
        engine::Log::Error(
            engine::Format("SettlementPop: no winner banner {0} under \"win\"", {std::to_string(index)}));
        return;
    }
    banner->SetActive(true);
}

void SettlementPop::OnAgainClick() {
    core::EventCenter::Dispatch(core::events::AgainGame, {});
    PlayClose();
}

}  // namespace screens
