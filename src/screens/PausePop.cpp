#include "screens/PausePop.hpp"

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "match/GameData.hpp"

namespace screens {

void PausePop::OnCreate() {
    SettingPop::OnCreate();
    BindButton(continueBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        leaveBtn.Get(), [] { core::EventCenter::Dispatch(core::events::BackHome, {}); }, ui::BtnTransition::SCALE,
        ui::UIButtonEvent::CLICK);
}

void PausePop::OnStart() {
    SettingPop::OnStart();
    match::GameData* data = match::GameData::Instance();
    if (data->GetState() == match::GameState::Start) data->SetState(match::GameState::Pause);
}

// However it closes (its button, Escape, a tap beside it), a paused match goes on; a match left for home
// is already over.
void PausePop::OnDestroy() {
    match::GameData* data = match::GameData::Instance();
    if (data->GetState() == match::GameState::Pause) data->SetState(match::GameState::Start);
    SettingPop::OnDestroy();
}

}  // namespace screens
