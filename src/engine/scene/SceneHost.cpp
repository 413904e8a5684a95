#include "engine/scene/SceneHost.hpp"

namespace engine {
namespace {
SceneHost* mainHost = nullptr;
}

SceneHost::SceneHost() : previous_(mainHost) {
    mainHost = this;
}

SceneHost::~SceneHost() {
    // Hosts usually go in the reverse order of their making; any order keeps the others reachable.
    if (mainHost == this) {
        mainHost = previous_;
        return;
    }
    for (SceneHost* h = mainHost; h; h = h->previous_)
        if (h->previous_ == this) {
            h->previous_ = previous_;
            return;
        }
}

SceneHost* SceneHost::Main() {
    return mainHost;
}

}  // namespace engine
