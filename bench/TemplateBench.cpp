// What opening a view costs in the engine: parsing its template text and instantiating it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/Template.hpp"

namespace {
using namespace engine;

// Each field has a different JSON form in BoardText: a number, a color string, an array and a
// reference to another node.
class BenchCell : public Component {
public:
    int32_t index = 0;
    Color tint;
    Vec2 size;
    Ref<Node> next;
};

class BenchBoard : public Component {
public:
    std::vector<Ref<Node>> cells;
};

void Register() {
    // The names must match the types and keys that BoardText writes. BM_ParseTemplate does without
    // this call; BM_Instantiate makes it before it instantiates.
    ComponentRegistry::Register<BenchCell>("BenchCell")
        .Field("index", &BenchCell::index)
        .Field("tint", &BenchCell::tint)
        .Field("size", &BenchCell::size)
        .Field("next", &BenchCell::next);
    ComponentRegistry::Register<BenchBoard>("BenchBoard").Field("cells", &BenchBoard::cells);
}

// A board-like tree: a root whose component lists every cell, cells pointing at their successor.
std::string BoardText(int cells) {
    // refs and children grow in one pass but are kept apart, because the root's list of cells
    // comes before the children it names.
    std::string refs, children;
    for (int i = 0; i < cells; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        // A comma goes before every cell but the first, so no trailing one breaks the JSON.
        if (i) {
            refs += ", ";
            children += ", ";
        }
        refs += "{\"ref\": \"Path/" + name + "\"}";
        children += "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(i) + ", 10], ";
        children += "\"components\": [{\"type\": \"BenchCell\", \"index\": " + std::to_string(i);
        children += ", \"tint\": \"#F9C21A\", \"size\": [48, 48], \"next\": {\"ref\": \"Path/c";
        // The remainder closes the ring: of 72 cells, c71 points at c0, so no reference names a
        // missing node.
        children += std::to_string((i + 1) % cells) + "\"}}]}";
    }
    std::string text = "{\"name\": \"Board\", \"components\": [{\"type\": \"BenchBoard\", \"cells\": [";
    text += refs;
    text += "]}], \"children\": [{\"name\": \"Path\", \"children\": [";
    text += children;
    text += "]}]}";
    return text;
}

EngineOptions Options(bool worker) {
    EngineOptions o;
    o.assetsRoot = std::filesystem::temp_directory_path();
    o.dataDir = std::filesystem::temp_directory_path() / "ludo-bench-data";
    o.virtualTimer = true;
    o.loaderThread = worker;
    return o;
}

void BM_ParseTemplate(benchmark::State& state) {
    const std::string text = BoardText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(ParseTemplate(text, "Board.json", &error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTemplate)->Arg(72)->Arg(300);

void BM_Instantiate(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine(Options(false));
    engine.SetRenderingEnabled(false);
    Register();
    std::string error;
    auto tpl = ParseTemplate(BoardText(static_cast<int>(state.range(0))), "Board.json", &error);
    // An iteration covers creating the tree, destroying it and the tick that frees it, so nodes
    // don't pile up from one iteration to the next.
    for (auto _ : state) {
        Node* board = Instantiate(*tpl, nullptr, &error);
        benchmark::DoNotOptimize(board);
        Node::Destroy(board, true);
        engine.Tick(0);  // frees it, as the frame would
    }
    // The extra 2 are the Board root and its Path child: 72 cells make 74 nodes an iteration.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 2));
}
BENCHMARK(BM_Instantiate)->Arg(72)->Arg(300);

// One asynchronous load from asking to the completion on the main thread (worker hand-over included).
void BM_LoadAsyncRoundTrip(benchmark::State& state) {
    Log::SetEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / "ludo-bench-assets";
    std::filesystem::create_directories(dir / "Prefabs");
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the engine looks for the file.
    std::ofstream(dir / "Prefabs" / "Board.json") << BoardText(72);
    EngineOptions o = Options(true);
    o.assetsRoot = dir;
    Engine engine(o);
    engine.SetRenderingEnabled(false);
    for (auto _ : state) {
        auto request = engine.Res().LoadAsync(ResourceKind::Template, "Prefabs/Board");
        // The order matters: the worker finishes first, then the tick completes the request on
        // this thread, and only then is the result read.
        engine.Res().WaitForWorker();
        engine.Tick(0);
        if (!request->Result()) state.SkipWithError("load failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadAsyncRoundTrip);

}  // namespace
