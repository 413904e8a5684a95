/*
 * Pays a fixed reward on a button press: the pop-up starts closing, the gold is added, and a tip
 * opens with the same Reward constant, so the amount shown equals the amount granted.
 */
#include "screens/GetGoldPop.hpp"

#include "engine/time/Task.hpp"
#include "match/GameData.hpp"
#include "ui/UIManager.hpp"

namespace screens {

void GetGoldPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        videoBtn.Get(), [this] { OnVideoClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

void GetGoldPop::OnVideoClick() {
    PlayClose();
    match::GameData::Instance()->ChangeGold(Reward, true);
    // The gold is already granted here; without a UIManager only the tip is left out.
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("GoldTip", ui::VIEWTYPE::Tip, {Reward});
}

}  // namespace screens
