#pragma once

#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The settings pop-up: music and sound switches, stored as "BgmSwitch" and "SfxSwitch" (true means off), the
// animation speed (a pill naming it; a tap moves to the next), and the auto-move and colour-blind switches.
// Each switch node shows its on look in child 0 and its off look in child 1.
class SettingPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> bgmBtn;
    engine::Ref<engine::Node> sfxBtn;
    engine::Ref<engine::Node> speedBtn;  // optional, like the two below: an older template lacks them
    engine::Ref<engine::Node> autoBtn;
    engine::Ref<engine::Node> marksBtn;

    void RefreshSwitches();
    void OnSfxClick();
    void OnBgmClick();
    void OnSpeedClick();
    void OnAutoClick();
    void OnMarksClick();

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace screens
