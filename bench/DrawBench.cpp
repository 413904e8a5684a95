// Per-frame cost of the UI parts: building the display list and hit testing, on a scene shaped like a
// running match (a static board of cells, sixteen tokens, a die, a top bar with texts).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/parts/Draw.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"

using namespace engine;

namespace {

// Times two read-only passes over one fixed scene: collecting its drawable items into a list, and
// finding the node under a point. The constructor builds the whole node tree through the engine it
// owns, and each benchmark makes its own scene before its timed loop, so setup is not counted and
// no state passes between the two. The engine is not ticked, so every iteration sees the same
// tree.
struct MatchScene {
    MatchScene() {
        EngineOptions options;
        options.loaderThread = false;
        Log::SetEnabled(false);
        engine = std::make_unique<Engine>(options);
        Node* canvas = engine->CurrentScene().CreateRoot("Canvas");
        canvas->AddComponent<LayoutRect>()->size = {1920, 1080};
        Node* view = canvas->AddChild("GameView");
        auto* vr = view->AddComponent<LayoutRect>();
        vr->SetAnchors({0, 0}, {1, 1});
        vr->size = {0, 0};
        view->AddComponent<GroupOpacity>();
        Node* board = view->AddChild("Board");
        // The scale reaches the cells through their parent: 615 units become 891.75, which still
        // fits the canvas height of 1080.
        board->SetLocalScale({1.45f, 1.45f, 1});
        board->AddComponent<StaticCache>();
        board->AddComponent<LayoutRect>()->size = {615, 615};
        board->AddComponent<Image>()->shape = Shape::RoundRect;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                Node* cell = board->AddChild("cell");
                // Cell centres run from -287 to -287 + 41 * 14 = 287; with half a cell of 20.5 on
                // either side, the grid spans 615, exactly the board's size.
                cell->SetLocalPosition({-287 + 41.0f * x, -287 + 41.0f * y, 0});
                cell->AddComponent<LayoutRect>()->size = {41, 41};
                // The 225 cells add to the display list but are not offered as pointer targets.
                cell->AddComponent<Image>()->raycastTarget = false;
            }
        Node* pieces = view->AddChild("pieceLayer");
        for (int i = 0; i < 16; ++i) {
            Node* token = pieces->AddChild("piece" + std::to_string(i));
            token->SetLocalPosition({-300.0f + 40 * i, 0, 0});
            token->AddComponent<LayoutRect>()->size = {32, 32};
            // Four images on the same node, so the sixteen tokens bring 64 images with only 16
            // transforms.
            for (int part = 0; part < 4; ++part) token->AddComponent<Image>()->shape = Shape::Circle;
        }
        Node* die = view->AddChild("die");
        die->AddComponent<LayoutRect>()->size = {64, 64};
        die->AddComponent<Image>()->shape = Shape::RoundRect;
        Node* bar = canvas->AddChild("MenuUI");
        bar->AddComponent<LayoutRect>()->size = {1920, 110};
        bar->SetLocalPosition({0, 485, 0});
        bar->AddComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            Node* b = bar->AddChild("btn");
            b->SetLocalPosition({700.0f + 100 * i, 0, 0});
            b->AddComponent<LayoutRect>()->size = {86, 86};
            b->AddComponent<Image>()->shape = Shape::Circle;
        }
        bar->AddChild("gold")->AddComponent<Text>()->text = "5000";
    }
    std::unique_ptr<Engine> engine;
};

void BM_BuildDisplayList(benchmark::State& state) {
    MatchScene scene;
    // Declared outside the loop so that every build is given the same list object; the counter
    // below reads the size left by the last build.
    DisplayList list;
    for (auto _ : state) {
        BuildDisplayList(scene.engine->CurrentScene(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDisplayList);

void BM_HitTest(benchmark::State& state) {
    MatchScene scene;
    PointerInput& input = scene.engine->Pointer();
    // The point is the position given to piece1, -300 + 40 * 1 = -260, so the search is aimed at a
    // token and not at empty board.
    for (auto _ : state) benchmark::DoNotOptimize(input.TargetAt(scene.engine->CurrentScene(), {-260, 0}));
}
BENCHMARK(BM_HitTest);

}  // namespace
