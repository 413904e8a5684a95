// Cost of the tween update in one frame.
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Sequence.hpp"

using namespace engine;

namespace {

EngineOptions QuietOptions() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "ludo-bench";
    o.virtualTimer = true;
    o.loaderThread = false;
    return o;
}

// Endless yoyo moves, like the arrow's bob, on one node each.
void BM_UpdateRunningTweens(benchmark::State& state) {
    Engine engine(QuietOptions());
    const auto count = static_cast<int>(state.range(0));
    Node* root = engine.CurrentScene().CreateRoot("root");
    for (int i = 0; i < count; ++i) {
        Node* n = root->AddChild("n");
        // Endless loops keep the number of running tweens at count, so later iterations don't get
        // cheaper. One 0.3 s pass takes about 18 updates of 1/60 s.
        MoveLocalY(n, 10, 0.3f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);
    }
    engine.Tweens().Update(1.0f / 60.0f);  // start them
    for (auto _ : state) engine.Tweens().Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Endless sequences of two moves and a callback, like a coin flight on a loop.
void BM_UpdateRunningSequences(benchmark::State& state) {
    Engine engine(QuietOptions());
    const auto count = static_cast<int>(state.range(0));
    Node* root = engine.CurrentScene().CreateRoot("root");
    int calls = 0;
    for (int i = 0; i < count; ++i) {
        Node* n = root->AddChild("n");
        MakeSequence()
            ->AppendInterval(0.01f * static_cast<float>(i % 30))
            ->Append(MoveLocal(n, {100, 130, 0}, 0.3f))
            ->Append(MoveLocal(n, {0, 500, 0}, 0.5f)->SetEase(Ease::OutCubic))
            ->AppendCallback([&calls] { ++calls; })
            ->SetLoops(-1);
    }
    engine.Tweens().Update(1.0f / 60.0f);
    for (auto _ : state) engine.Tweens().Update(1.0f / 60.0f);
    // Keeps the callbacks' counter in use, so the compiler can't drop the counting.
    benchmark::DoNotOptimize(calls);
    // An item is one sequence in one update, whatever step it is in: 1000 for each iteration.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
