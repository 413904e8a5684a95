#include "core/CoreRegistry.hpp"

#include "core/EffectsRegistry.hpp"

namespace core {

void RegisterCoreComponents() { RegisterEffectComponents(); }

}  // namespace core
