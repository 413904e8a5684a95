#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "engine/time/TaskFwd.hpp"
#include "engine/parts/Text.hpp"
#include "screens/ProgressBar.hpp"

namespace engine {
class SceneLoad;
}

namespace screens {

// The first scene: preloads every catalogue path one at a time (90 % of the bar), then loads the scene
// "Game" (the last 10 %). Switches the ordinary log lines off when created; warnings and errors still show.
class LoadingScene : public engine::Component {
public:
    static constexpr int32_t preloadPercent = 90;
    static constexpr int32_t scenePercent = 10;
    static constexpr int32_t sceneCount = 1;
    static constexpr float SceneThreshold = 0.85f;
    static constexpr const char* GameScene = "Game";

    int32_t preloadTotal = 0;
    engine::Ref<ProgressBar> progressBar;
    engine::Ref<engine::Text> statusText;  // optional: tells the player when a resource is missing

    engine::Task<void> Init();
    engine::Task<void> LoadRes();
    void AdvanceProgress(float step);
    void EnterGameScene();
    // One pass of the scene-load poll with `progress` as the load's progress; false once it reached the
    // threshold. EnterGameScene runs one pass per frame.
    bool PollSceneProgress(const std::function<float()>& progress);
    // Why the last loading scene stopped; empty while none has. The executable ends a headless run on it.
    static const std::string& Failure() { return failure_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Task<void> PollSceneLoad(std::shared_ptr<engine::SceneLoad> load);
    template <class T>
    engine::Task<void> LoadList(const std::vector<std::string>& paths, float step);
    void ShowFailure(const std::string& error);

    float last_ = 0;
    static inline std::string failure_;
};

}  // namespace screens
