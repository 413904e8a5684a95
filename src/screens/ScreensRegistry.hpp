#pragma once

namespace screens {

// Registers the screen components with the engine's component registry.
// Safe to call more than once.
void RegisterScreenComponents();

}  // namespace screens
