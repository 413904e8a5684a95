#pragma once

#include "ui/BaseComponent.hpp"

namespace screens {

// The game scene's root: fixes the frame rate, starts the audio, opens the top bar and the home view,
// and sends "UpdateLogicTime" about once a second.
class GameEntry : public ui::BaseComponent {
public:
    float logicTimer = 1;  // seconds until the next "UpdateLogicTime"; may overshoot below 0 by one frame

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return logicTimer > 0 ? logicTimer : 0; }
};

}  // namespace screens
