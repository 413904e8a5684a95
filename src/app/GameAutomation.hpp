#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

// What scripts and --seed need from the game itself. The game's layers provide the real one
// (see MakeGameAutomation in GameHooks.cpp); the default knows only the scene.
class GameAutomation {
public:
    virtual ~GameAutomation() = default;
    // The next roll of the die shows this face (1 to 6); false when there is no match to roll in.
    virtual bool ForceNextRoll(int face) = 0;
    // The state of the game as one JSON object.
    virtual nlohmann::json Dump() = 0;
    // Fixes the game's random draws; called before the first scene loads.
    virtual void Seed(uint64_t seed) = 0;
    // The game waits for a player: nothing moves until someone acts.
    virtual bool AwaitsPlayer() { return true; }
    // Why the game stopped on its way in (a broken asset while loading); empty while all is well.
    virtual std::string StartFailure() { return {}; }
};

// Knows no game, only the scene: cannot roll, dumps the scene, frame count and top view's name, ignores the seed.
class SceneAutomation : public GameAutomation {
public:
    explicit SceneAutomation(engine::Engine& engine) : engine_(engine) {}
    bool ForceNextRoll(int) override { return false; }
    nlohmann::json Dump() override;
    void Seed(uint64_t) override {}

    // The name of the view on top: the last pop-up under "PopLayer" (its first child is the mask), else the
    // last view under "ViewLayer"; null when there is neither.
    static nlohmann::json TopViewName(engine::Engine& engine);

private:
    engine::Engine& engine_;
};

}  // namespace app
