// Feeds arbitrary bytes to the template reader and instantiates whatever parses, as a node tree and as
// a scene. Besides crashes and leaks it checks that a failure always says why and leaves no object alive.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Template.hpp"

namespace {
using namespace engine;

enum class Mode { Still, Spin, Bounce };

class FuzzLeaf : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float ratio = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    Mode mode = Mode::Still;
};

class FuzzRefs : public FuzzLeaf {
public:
    Ref<Node> node;
    Ref<FuzzLeaf> leaf;
    std::vector<Ref<Node>> nodes;
    std::array<Ref<FuzzLeaf>, 2> pair;
    std::optional<int32_t> maybe;
    std::vector<std::vector<float>> grid;
};

Engine& Scratch() {
    static Engine* engine = [] {
        Log::SetMuted(true);  // malformed input is the point: its warnings would drown the fuzzer's output
        EngineOptions o;
        o.assetsRoot = "fuzz-no-assets";
        o.dataDir = "fuzz-no-data";
        o.loaderThread = false;
        o.virtualTimer = true;
        auto* e = new Engine(o);  // lives as long as the fuzzing process
        e->SetRenderingEnabled(false);
        RegisterEngineComponents();  // their fields are read from templates too
        ComponentRegistry::Register<FuzzLeaf>("FuzzLeaf")
            .Field("flag", &FuzzLeaf::flag)
            .Field("count", &FuzzLeaf::count)
            .Field("ratio", &FuzzLeaf::ratio)
            .Field("label", &FuzzLeaf::label)
            .Field("size", &FuzzLeaf::size)
            .Field("offset", &FuzzLeaf::offset)
            .Field("tint", &FuzzLeaf::tint)
            .Enum("mode", &FuzzLeaf::mode, {{"Still", Mode::Still}, {"Spin", Mode::Spin}, {"Bounce", Mode::Bounce}});
        ComponentRegistry::Register<FuzzRefs>("FuzzRefs")
            .Inherit<FuzzLeaf>()
            .Field("node", &FuzzRefs::node)
            .Field("leaf", &FuzzRefs::leaf)
            .Field("nodes", &FuzzRefs::nodes)
            .Field("pair", &FuzzRefs::pair)
            .Field("maybe", &FuzzRefs::maybe)
            .Field("grid", &FuzzRefs::grid);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = Scratch();
    const size_t live = Object::LiveCount();
    std::string error;
    auto tpl = ParseTemplate(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
    if (!tpl) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const size_t roots = engine.CurrentScene().Roots().size();
    if (Node* node = Instantiate(*tpl, nullptr, &error)) {
        Node::Destroy(node, true);
    } else if (error.empty() || engine.CurrentScene().Roots().size() != roots) {
        __builtin_trap();
    }
    error.clear();
    if (!BuildScene(*tpl, "Fuzz", engine.Res(), &error) && error.empty()) __builtin_trap();
    engine.Tick(0);
    if (Object::LiveCount() != live) __builtin_trap();
    return 0;
}
