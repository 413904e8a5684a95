// The screens' own costs: a frame of the home screen, opening a pop-up from the cache, a coin burst,
// and sampling a curve.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CoreRegistry.hpp"
#include "core/services/EventCenter.hpp"
#include "core/effects/HermiteLine.hpp"
#include "core/services/ResCatalog.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/SceneManager.hpp"
#include "match/MatchRegistry.hpp"
#include "screens/MenuUI.hpp"
#include "screens/ScreensRegistry.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiRegistry.hpp"

namespace {

// The game scene on its home view, over the real assets, with the catalogue cached.
struct HomeScene {
    std::unique_ptr<engine::Engine> engine;
    HomeScene() {
        engine::EngineOptions o;
        o.assetsRoot = LUDO_SOURCE_ASSETS_DIR;
        o.loaderThread = false;
        o.virtualTimer = true;
        o.dataDir = std::filesystem::temp_directory_path() / "ludo-bench-screens";
        engine = std::make_unique<engine::Engine>(o);
        engine::Log::SetEnabled(false);
        engine::RegisterEngineComponents();
        core::RegisterCoreComponents();
        ui::RegisterUiComponents();
        match::RegisterMatchComponents();
        screens::RegisterScreenComponents();
        for (const auto& path : core::ResCatalog::PrefabPathEnum) {
            auto task = core::ResLoader::LoadAsync<engine::TemplateAsset>(path);
            while (!task.IsDone()) engine->Tick(1.0f / 60);
        }
        engine->Scenes().LoadScene("Game");
        for (int i = 0; i < 60; ++i) engine->Tick(1.0f / 60);
    }
    ~HomeScene() {
        engine.reset();
        core::EventCenter::Clear();
    }
};

// Update only: no renderer is attached. What the home view costs drawn in a window is BM_HomeViewFrame in
// bench_frame.
void BM_HomeScreenUpdateNoRenderer(benchmark::State& state) {
    HomeScene s;
    for (auto _ : state) s.engine->Tick(1.0f / 60);  // the pulsing button, the bar, the display list
}
BENCHMARK(BM_HomeScreenUpdateNoRenderer);

void BM_OpenAndCloseSettings(benchmark::State& state) {
    HomeScene s;
    for (auto _ : state) {
        ui::UIManager::inst->OpenUniDialogAsync("SettingPop", ui::VIEWTYPE::Pop, {});
        engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
        layer->Child(layer->ChildCount() - 1)->GetComponent<ui::BaseView>()->Close();
        s.engine->Tick(1.0f / 60);
    }
}
BENCHMARK(BM_OpenAndCloseSettings);

void BM_CoinBurst(benchmark::State& state) {
    HomeScene s;
    auto* bar = ui::UIManager::inst->UILayer->Child(0)->GetComponent<screens::MenuUI>();
    for (auto _ : state) {
        bar->FlyCoins(static_cast<int32_t>(state.range(0)), {-400, -300, 0}, {0, 0, 0}, 130, nullptr);
        for (int i = 0; i < 60; ++i) s.engine->Tick(1.0f / 60);  // one second: every coin has arrived
    }
}
BENCHMARK(BM_CoinBurst)->Arg(17)->Arg(36);

void BM_BuildCurve(benchmark::State& state) {
    engine::EngineOptions o;
    o.loaderThread = false;
    engine::Engine e(o);
    auto* line = e.CurrentScene().CreateRoot("Line")->AddComponent<core::HermiteLine>();
    std::vector<engine::Vec3> points;
    for (int i = 0; i < state.range(0); ++i) points.push_back({i * 40.0f, (i % 3) * 25.0f, 0});
    for (auto _ : state) benchmark::DoNotOptimize(line->BuildCurve(points));
    state.SetItemsProcessed(state.iterations() * (201 * (state.range(0) - 1) + 1));
}
BENCHMARK(BM_BuildCurve)->Arg(2)->Arg(10)->Arg(50);

}  // namespace
