#pragma once

#include <memory>

#include "app/GameAutomation.hpp"

namespace app {

// The one place where the game's layers plug into the executable (GameHooks.cpp).

// Registers every component type the templates may name: the engine's, then each game layer's.
void RegisterAllComponents();

// Tells the engine what the game's resources need of it before any is loaded (which clips are music).
void PrepareResources(engine::Engine& engine);

// The automation the scripts and --seed use: the match's probe, with the top view and the gold balance.
std::unique_ptr<GameAutomation> MakeGameAutomation(engine::Engine& engine);

}  // namespace app
