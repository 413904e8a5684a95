#include "app/GameAutomation.hpp"

#include "engine/Engine.hpp"
#include "engine/parts/Text.hpp"
#include "ui/UIManager.hpp"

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
    nlohmann::json out = {
        {"scene", engine_.CurrentScene().Name()}, {"frame", engine_.FrameCount()}, {"topView", TopViewName(engine_)}};
    // Text tips are how the game tells the player of a failure; listed only while one shows.
    nlohmann::json tips = nlohmann::json::array();
    if (engine::Node* layer = engine_.CurrentScene().Find("TipLayer")) {
        for (size_t i = 1; i < layer->ChildCount(); ++i) {
            engine::Node* tip = layer->Child(i);
            if (tip->IsDestroying() || !tip->ActiveSelf()) continue;
            if (auto* text = tip->GetComponentInChildren<engine::Text>()) tips.push_back(text->text);
        }
    }
    if (!tips.empty()) out["tips"] = std::move(tips);
    // Lasting signs (a match not being saved): listed while they show.
    nlohmann::json notices = nlohmann::json::array();
    if (engine::Node* bars = engine_.CurrentScene().Find("UILayer"))
        if (engine::Node* list = bars->FindChild(ui::UIManager::NoticesName))
            for (size_t i = 0; i < list->ChildCount(); ++i)
                if (auto* text = list->Child(i)->GetComponentInChildren<engine::Text>()) notices.push_back(text->text);
    if (!notices.empty()) out["notices"] = std::move(notices);
    return out;
}

}  // namespace app
