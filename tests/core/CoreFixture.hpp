#pragma once

#include <memory>
#include <string>

#include "core/services/ResLoader.hpp"
#include "engine/data/Resources.hpp"
#include "support/TestEngine.hpp"

namespace core_test {

inline engine::EngineOptions FixtureAssets() {
    engine::EngineOptions o;
    o.assetsRoot = std::string(LUDO_TEST_FIXTURES) + "/core";
    return o;
}

// Lets the loader finish what it was asked and delivers the completions (one frame).
inline void FinishLoads(testing_support::TestEngine& engine) {
    engine->Res().WaitForWorker();
    engine->Tick(0);
}

// Puts `path` into the resource cache the way the game does, through a finished load.
template <class T>
std::shared_ptr<T> Preload(testing_support::TestEngine& engine, const std::string& path) {
    auto task = core::ResLoader::LoadAsync<T>(path);
    if (!task.IsDone()) FinishLoads(engine);
    return task.IsDone() && !task.Failed() ? task.Value() : nullptr;
}

}  // namespace core_test
