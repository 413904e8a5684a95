#include "screens/SettlementPop.hpp"

#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/setup/CurrentTable.hpp"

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
    // The banner names the winner as the table does ("You win!" for the one person against computers).
    const match::Table& table = match::CurrentTable::Get();
    if (const auto seat = table.SeatOf(match::GameData::Instance()->winColor))
        for (const char* part : {"Shade", "Text"})
            if (engine::Node* n = banner->FindChild(part))
                if (auto* t = n->GetComponent<engine::Text>()) t->text = table.WinnerLine(*seat);
}

void SettlementPop::OnAgainClick() {
    core::EventCenter::Dispatch(core::events::AgainGame, {});
    PlayClose();
}

}  // namespace screens
