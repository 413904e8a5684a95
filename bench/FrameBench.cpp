// What one frame costs the desktop game: update and drawing with the SDL software renderer into a 1280 x 720
// target, as `ludo --headless` draws (a window adds the copy to the screen on top).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/GameHooks.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/scene/SceneManager.hpp"

using namespace engine;

namespace {

class Frame {
public:
    explicit Frame(const std::filesystem::path& assets, bool partial = false) {
        Log::SetEnabled(false);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        EngineOptions o;
        o.assetsRoot = assets;
        o.dataDir = std::filesystem::temp_directory_path() / "ludo-bench-frame";
        o.virtualTimer = true;
        o.loaderThread = false;
        engine_ = std::make_unique<Engine>(o);
        SdlRendererOptions ro;
        ro.fonts = FontFinder::Find();
        ro.present = false;
        ro.partialRedraw = partial;
        auto r = std::make_unique<SdlRenderer>(sdl_, ro);
        renderer_ = r.get();
        engine_->SetRenderer(std::move(r));
        app::RegisterAllComponents();
    }
    ~Frame() {
        engine_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    Engine& Get() { return *engine_; }
    SdlRenderer& Renderer() { return *renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Engine> engine_;
    SdlRenderer* renderer_ = nullptr;
};

// The demo scene: a static board, sixteen tokens (moved every frame), a die, a progress bar, a title, a pop-up,
// redrawn whole every frame.
void BM_DemoMatchFrame(benchmark::State& state) {
    Frame f(std::filesystem::path(LUDO_APP_FIXTURES) / "assets");
    if (!f.Get().Scenes().LoadScene("Loading")) {
        state.SkipWithError("the demo scene does not load");
        return;
    }
    std::vector<Node*> tokens;
    for (const char* seat : {"Yellow", "Blue", "Red", "Green"})
        for (int k = 1; k <= 4; ++k)
            if (Node* n = f.Get().CurrentScene().Find(std::string(seat) + "Piece" + std::to_string(k)))
                tokens.push_back(n);
    std::vector<Vec3> home;
    for (Node* n : tokens) home.push_back(n->LocalPosition());
    f.Get().Tick(1.0f / 60.0f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < tokens.size(); ++i)
            tokens[i]->SetLocalPosition(home[i] + Vec3{30 * std::sin(t * 3 + i), 30 * std::cos(t * 2 + i), 0});
        f.Get().Tick(1.0f / 60.0f);
    }
    state.counters["boardRedraws"] = static_cast<double>(f.Renderer().GetStats().cacheRedraws);
}
BENCHMARK(BM_DemoMatchFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The real game: loading scene, home, then the game view waiting for the first roll. Range 1: as a window
// draws it, redrawing only what changed since the last frame.
void BM_GameViewFrame(benchmark::State& state) {
    Frame f(LUDO_SOURCE_ASSETS_DIR, state.range(0) == 1);
    Engine& e = f.Get();
    if (!e.Scenes().LoadScene("Loading")) {
        state.SkipWithError("the loading scene does not load");
        return;
    }
    for (int i = 0; i < 600 && e.CurrentScene().Name() != "Game"; ++i) e.Tick(1.0f / 60.0f);
    for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
    Node* start = e.CurrentScene().Find("StartBtn");
    if (!start) {
        state.SkipWithError("no start button");
        return;
    }
    Tap(start);
    for (int i = 0; i < 180; ++i) e.Tick(1.0f / 60.0f);
    for (auto _ : state) e.Tick(1.0f / 60.0f);
    state.counters["boardRedraws"] = static_cast<double>(f.Renderer().GetStats().cacheRedraws);
    state.counters["partialFrames"] = static_cast<double>(f.Renderer().GetStats().partialFrames);
}
BENCHMARK(BM_GameViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
