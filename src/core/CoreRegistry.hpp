#pragma once

namespace core {

// Registers the core layer's component types with the engine's component registry. Safe to call again.
void RegisterCoreComponents();

}  // namespace core
