#include "app/GameAutomation.hpp"

#include "engine/Engine.hpp"

namespace app {
namespace {

// The last child that is not being destroyed and is shown, from index `first` on.
engine::Node* LastLiveChild(engine::Node* parent, size_t first) {
    if (!parent) return nullptr;
    for (size_t i = parent->ChildCount(); i > first; --i) {
        engine::Node* c = parent->Child(i - 1);
        if (c && !c->IsDestroying() && c->ActiveSelf()) return c;
    }
    return nullptr;
}

}  // namespace

nlohmann::json SceneAutomation::TopViewName(engine::Engine& engine) {
    engine::Scene& scene = engine.CurrentScene();
    if (engine::Node* pop = LastLiveChild(scene.Find("PopLayer"), 1)) return pop->Name();
    if (engine::Node* view = LastLiveChild(scene.Find("ViewLayer"), 0)) return view->Name();
    return nullptr;
}

nlohmann::json SceneAutomation::Dump() {
    return {
        {"scene", engine_.CurrentScene().Name()}, {"frame", engine_.FrameCount()}, {"topView", TopViewName(engine_)}};
}

}  // namespace app
