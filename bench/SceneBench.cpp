// Cost of one frame of the kernel: lifecycle walk and every-frame steps, drawing off.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/scene/Component.hpp"
#include "engine/Engine.hpp"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void OnUpdate(float dt) override { angle += dt; }
    bool WantsUpdate() const override { return true; }
};

EngineOptions QuietOptions() {
    EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "ludo-bench";
    o.virtualTimer = true;
    o.loaderThread = false;
    return o;
}

// A root, 20 groups and 99 leaves in each: 2,001 nodes, every one with an updating component.
void BM_TickSceneWithUpdatingComponents(benchmark::State& state) {
    Engine engine(QuietOptions());
    engine.SetRenderingEnabled(false);
    Node* root = engine.CurrentScene().CreateRoot("root");
    root->AddComponent<Spinner>();
    for (int g = 0; g < 20; ++g) {
        Node* group = root->AddChild("group");
        group->AddComponent<Spinner>();
        for (int i = 0; i < 99; ++i) group->AddChild("leaf")->AddComponent<Spinner>();
    }
    engine.Tick(1.0f / 60.0f);  // first-frame steps
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    benchmark::DoNotOptimize(root->GetComponent<Spinner>()->angle);
}
BENCHMARK(BM_TickSceneWithUpdatingComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
