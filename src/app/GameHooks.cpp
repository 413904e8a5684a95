#include "app/GameHooks.hpp"

#include "engine/ComponentRegistry.hpp"

namespace app {

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    // core::RegisterCoreComponents(), ui::RegisterUiComponents(), match::RegisterMatchComponents() and
    // screens::RegisterScreenComponents() follow here, in that order, as the layers provide them.
}

// The match's automation (forced rolls, the match dump, the seed of the draws) replaces SceneAutomation here.
std::unique_ptr<GameAutomation> MakeGameAutomation(engine::Engine& engine) {
    return std::make_unique<SceneAutomation>(engine);
}

}  // namespace app
