#include "screens/LoadingScene.hpp"

#include <string>
#include <vector>

#include "core/services/ResCatalog.hpp"
#include "core/services/ResLoader.hpp"
#include "core/utils/TimeUtils.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resource.hpp"
#include "engine/data/Resources.hpp"
#include "engine/SceneManager.hpp"

namespace screens {

void LoadingScene::OnCreate() {
    // The engine's tween service needs no set-up of its own; only the ordinary log lines go quiet here.
    engine::Log::SetEnabled(false);
    failure_.clear();
}

void LoadingScene::OnStart() {
    engine::Log::Info(engine::Format("Loading,{0}", {std::to_string(core::TimeUtils::NowMillis())}));
    Init();  // runs up to its first load within this call
    engine::Engine::Get().SetOrientation(engine::Orientation::LandscapeLeft);
}

engine::Task<void> LoadingScene::Init() {
    engine::Ref<LoadingScene> self = this;
    auto loaded = co_await LoadRes();
    if (!self) co_return;
    if (!loaded) {
        ShowFailure(loaded.error());
        co_return;
    }
    EnterGameScene();
}

template <class T>
engine::Task<void> LoadingScene::LoadList(const std::vector<std::string>& paths, float step) {
    engine::Ref<LoadingScene> self = this;
    for (const std::string& path : paths) {
        auto loaded = co_await core::ResLoader::LoadAsync<T>(path);
        if (!self) co_await engine::Fail("the loading scene went away");
        if (!loaded) co_await engine::Fail(loaded.error());
        AdvanceProgress(step);
    }
}

engine::Task<void> LoadingScene::LoadRes() {
    using core::ResCatalog;
    engine::Ref<LoadingScene> self = this;
    preloadTotal += static_cast<int32_t>(ResCatalog::PrefabPathEnum.size() + ResCatalog::TexturePathEnum.size() +
                                         ResCatalog::AudioPathEnum.size() + ResCatalog::SkeletonPathEnum.size());
    // An empty catalogue computes no step, so nothing divides by 0.
    if (preloadTotal <= 0) co_return;
    const float step = (1.0f / static_cast<float>(preloadTotal)) * (static_cast<float>(preloadPercent) / 100.0f);

    // Copies: the lists may be changed by anyone while a load waits.
    const std::vector<std::string> prefabs = ResCatalog::PrefabPathEnum, textures = ResCatalog::TexturePathEnum,
                                   audios = ResCatalog::AudioPathEnum, skeletons = ResCatalog::SkeletonPathEnum;
    if (auto r = co_await LoadList<engine::TemplateAsset>(prefabs, step); !r) co_await engine::Fail(r.error());
    if (!self) co_return;
    if (auto r = co_await LoadList<engine::SpriteAsset>(textures, step); !r) co_await engine::Fail(r.error());
    if (!self) co_return;
    if (auto r = co_await LoadList<engine::AudioClipAsset>(audios, step); !r) co_await engine::Fail(r.error());
    if (!self) co_return;
    if (auto r = co_await LoadList<engine::SkeletonAsset>(skeletons, step); !r) co_await engine::Fail(r.error());
}

void LoadingScene::AdvanceProgress(float step) {
    ProgressBar* bar = progressBar.Get();
    if (!bar || bar->GetProgress() == 1) return;
    bar->SetProgress(bar->GetProgress() + step);
}

void LoadingScene::EnterGameScene() {
    last_ = 0;
    PollSceneLoad(engine::Engine::Get().Scenes().LoadSceneAsync(GameScene));
}

bool LoadingScene::PollSceneProgress(const std::function<float()>& progress) {
    if (!(progress() < SceneThreshold)) return false;
    const float p = progress();
    AdvanceProgress(((p - last_) / SceneThreshold) / static_cast<float>(sceneCount) *
                    (static_cast<float>(scenePercent) / 100.0f));
    last_ = progress();
    return true;
}

// The scene loads in the background; polling once a frame leaves the frame loop running meanwhile.
engine::Task<void> LoadingScene::PollSceneLoad(std::shared_ptr<engine::SceneLoad> load) {
    if (!load) co_return;
    engine::Ref<LoadingScene> self = this;
    const auto progress = [load] { return load->Progress(); };
    while (true) {
        if (load->Failed()) {
            ShowFailure(load->Error());
            co_return;
        }
        if (!PollSceneProgress(progress)) co_return;
        co_await engine::NextFrame(*this);  // never resumes once this scene is gone
        if (!self) co_return;
    }
}

void LoadingScene::ShowFailure(const std::string& error) {
    engine::Log::Error(engine::Format("Loading stopped: {0}", {error}));
    failure_ = error;
    // Whoever plays in a window reads it on the screen as well.
    if (engine::Text* t = statusText.Get()) t->text = error;
}

}  // namespace screens
