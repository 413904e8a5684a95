/*
 * Passes core registration straight on to the effects' own registration function.
 */
#include "core/CoreRegistry.hpp"

#include "core/effects/EffectsRegistry.hpp"

namespace core {

void RegisterCoreComponents() { RegisterEffectComponents(); }

}  // namespace core
