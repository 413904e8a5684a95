#pragma once

#include <string>

#include "ui/BaseComponent.hpp"

namespace screens {

// The game scene's root: fixes the frame rate, starts the audio, opens the top bar and the home view,
// sends "UpdateLogicTime" about once a second, and keeps a sign on screen while the match cannot be saved.
class GameEntry : public ui::BaseComponent {
public:
    static constexpr const char* MatchNoticeKind = "MatchNotSaved";
    float logicTimer = 1;  // seconds until the next "UpdateLogicTime"; may overshoot below 0 by one frame

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return logicTimer > 0 ? logicTimer : 0; }

private:
    static void ShowSaveProblem(const std::string& problem);
    static GameEntry* watching;  // the entry whose watcher is installed
};

}  // namespace screens
