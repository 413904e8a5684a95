#pragma once

#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The settings pop-up: music and sound switches, stored as "BgmSwitch" and "SfxSwitch" (true means off).
// Each switch node shows its on look in child 0 and its off look in child 1.
class SettingPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> bgmBtn;
    engine::Ref<engine::Node> sfxBtn;

    void RefreshSwitches();
    void OnSfxClick();
    void OnBgmClick();

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace screens
