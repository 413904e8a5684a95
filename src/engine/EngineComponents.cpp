#include "engine/data/ComponentRegistry.hpp"

#include "engine/parts/UiPartsRegistry.hpp"

namespace engine {

// The engine's components register here, each with its fields, e.g.
//   ComponentRegistry::Register<Image>("Image").Field("color", &Image::color).Enum("shape", &Image::shape, {...});
// The game's layers have their own registration functions, called after this one at start-up.
void RegisterEngineComponents() { RegisterUiParts(); }

}  // namespace engine
