#pragma once

#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "screens/LookRow.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The settings pop-up: music and sound switches, stored as "BgmSwitch" and "SfxSwitch" (true means off), the
// animation speed (a pill naming it; a tap moves to the next), and the auto-move and colour-blind switches.
// Each switch node shows its on look in child 0 and its off look in child 1. The board theme and dice design
// rows (optional) choose and buy looks (see LookRow).
class SettingPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> bgmBtn;
    engine::Ref<engine::Node> sfxBtn;
    engine::Ref<engine::Node> speedBtn;  // optional, like the two below: an older template lacks them
    engine::Ref<engine::Node> autoBtn;
    engine::Ref<engine::Node> marksBtn;
    engine::Ref<engine::Node> boardRow;  // optional, like the one below
    engine::Ref<engine::Node> diceRow;

    void RefreshSwitches();
    void OnSfxClick();
    void OnBgmClick();
    void OnSpeedClick();
    void OnAutoClick();
    void OnMarksClick();

    LookRow& BoardLooks() { return boardLooks_; }
    LookRow& DiceLooks() { return diceLooks_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    LookRow boardLooks_{match::LookKind::Board};
    LookRow diceLooks_{match::LookKind::Dice};
};

}  // namespace screens
