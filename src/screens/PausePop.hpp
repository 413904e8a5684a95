#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "screens/SettingPop.hpp"

namespace screens {

// The pause pop-up that Escape opens on the board: continue, the music and sound switches, the animation
// speed, and leave. The match is in the Pause state while it is open, so the board ignores keys.
class PausePop : public SettingPop {
public:
    engine::Ref<engine::Node> continueBtn;
    engine::Ref<engine::Node> leaveBtn;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace screens
