// What one frame costs the desktop game: update and drawing with the SDL software renderer into a 1280 x 720
// target, as `ludo --headless` draws (a window adds the copy to the screen on top).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/GameHooks.hpp"
#include "core/utils/Random.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/SceneManager.hpp"
#include "match/GameData.hpp"
#include "match/MatchProbe.hpp"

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
        ro.surface = surface_;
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

// Loading scene, home, then a tap on the start button: the game view with a match about to begin.
bool OpenGameView(Engine& e, benchmark::State& state) {
    if (!e.Scenes().LoadScene("Loading")) {
        state.SkipWithError("the loading scene does not load");
        return false;
    }
    for (int i = 0; i < 600 && e.CurrentScene().Name() != "Game"; ++i) e.Tick(1.0f / 60.0f);
    for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
    Node* start = e.CurrentScene().Find("StartBtn");
    if (!start) {
        state.SkipWithError("no start button");
        return false;
    }
    Tap(start);
    return true;
}

void TapAt(Engine& e, Vec2 at) {
    e.Pointer().Down(at);
    e.Pointer().Up(at);
}

// What a player sees: a match played by taps at a person's pace (the die as soon as it waits, a lit piece a few
// frames later, another match after the result), every frame timed on its own. Range 1 draws as a window does,
// only what changed since the last frame.
void BM_RunningMatchFrame(benchmark::State& state) {
    Frame f(LUDO_SOURCE_ASSETS_DIR, state.range(0) == 1);
    Engine& e = f.Get();
    core::Random::FixSeed(11);
    if (!OpenGameView(e, state)) return;
    std::mt19937 rng(5);
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    int idle = 0, matches = 0;
    for (auto _ : state) {
        // The player decides between frames; only the frame itself is timed.
        if (++idle > 8 && !e.Pointer().HasPending()) {
            const match::MatchProbe::State s = match::MatchProbe::Dump();
            std::vector<Vec2> lit;
            for (const auto& p : s.pieces)
                if (p.highlighted) lit.push_back(p.canvasPosition);
            if (s.gameState == match::GameState::End && idle > 90) {
                if (Node* again = e.CurrentScene().Find("AgainBtn"); again && again->ActiveInHierarchy()) {
                    Tap(again);
                    ++matches;
                }
                idle = 0;
            } else if (s.canRollDice && s.diceShown) {
                TapAt(e, s.diceCanvasPosition);
                idle = 0;
            } else if (!lit.empty()) {
                TapAt(e, lit[rng() % lit.size()]);
                idle = 0;
            }
        }
        const auto t0 = std::chrono::steady_clock::now();
        e.Tick(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms.empty() ? 0 : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
    state.counters["matchesEnded"] = matches;
    state.counters["partialFrames"] = static_cast<double>(f.Renderer().GetStats().partialFrames);
    state.counters["skippedFrames"] = static_cast<double>(f.Renderer().GetStats().skippedFrames);
    core::Random::Unfix();
}
BENCHMARK(BM_RunningMatchFrame)->ArgName("dirtyRegion")->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMillisecond);

// The home view as a player sees it: the start button pulsing, drawn by the SDL renderer. Range 1 redraws only
// what changed, as a window does.
void BM_HomeViewFrame(benchmark::State& state) {
    Frame f(LUDO_SOURCE_ASSETS_DIR, state.range(0) == 1);
    Engine& e = f.Get();
    if (!e.Scenes().LoadScene("Loading")) {
        state.SkipWithError("the loading scene does not load");
        return;
    }
    for (int i = 0; i < 600 && e.CurrentScene().Name() != "Game"; ++i) e.Tick(1.0f / 60.0f);
    for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
    for (auto _ : state) e.Tick(1.0f / 60.0f);
    state.counters["partialFrames"] = static_cast<double>(f.Renderer().GetStats().partialFrames);
}
BENCHMARK(BM_HomeViewFrame)->ArgName("dirtyRegion")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The idle board before the first roll (nothing moves but the die's waiting look): not what a match costs, kept
// beside the running match for comparison. Range 1: only what changed is redrawn.
void BM_IdleBoardFrame(benchmark::State& state) {
    Frame f(LUDO_SOURCE_ASSETS_DIR, state.range(0) == 1);
    Engine& e = f.Get();
    if (!OpenGameView(e, state)) return;
    for (int i = 0; i < 180; ++i) e.Tick(1.0f / 60.0f);
    for (auto _ : state) e.Tick(1.0f / 60.0f);
    state.counters["boardRedraws"] = static_cast<double>(f.Renderer().GetStats().cacheRedraws);
    state.counters["partialFrames"] = static_cast<double>(f.Renderer().GetStats().partialFrames);
}
BENCHMARK(BM_IdleBoardFrame)->ArgName("dirtyRegion")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
