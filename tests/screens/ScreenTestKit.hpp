#pragma once

#include <functional>
#include <string>

#include "engine/Engine.hpp"
#include "engine/scene/Node.hpp"
#include "support/TestEngine.hpp"

namespace screens_test {

// Registers every layer's components (the game's start-up does the same).
void RegisterAll();
// Back to a fresh process: bus, cache, audio, game state, draws.
void ResetServices();

// An engine on the virtual clock over the real assets, with the process-wide services reset.
class ScreenTest {
public:
    explicit ScreenTest(engine::EngineOptions options = {});
    ~ScreenTest();
    testing_support::TestEngine engine;

    // Loads every catalogue path into the cache, as the loading scene does.
    void Preload();
    // Switches to "Scenes/<name>" at once and runs its first frame.
    void EnterScene(const std::string& name);
    // The first node of that name in the scene, or null.
    engine::Node* Find(const std::string& name);
    // A press and release on the node, delivered by the next frame.
    void Tap(const engine::Node* node);
    // Frames of `step` until `done` holds or `seconds` of game time passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds, float step = 1.0f / 60.0f);
};

}  // namespace screens_test
