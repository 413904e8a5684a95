#pragma once

namespace core {

// Registers the curve and visual-effect components with the engine's component registry.
// Safe to call more than once.
void RegisterEffectComponents();

}  // namespace core
