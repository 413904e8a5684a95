#pragma once

namespace engine {

// Registers the UI parts (LayoutRect, Image, Text, GroupOpacity, UIScaler, Camera, LineRenderer, AudioSource,
// StaticCache) with their template fields. Called from RegisterEngineComponents.
void RegisterUiParts();

}  // namespace engine
