#pragma once

#include <cstdint>

namespace engine {

class Component;

// Which of the UI parts drawing and hit testing look for a component is. Those parts are final classes, so
// the exact type answers; it is worked out once per type and then found by the type's address, instead of
// comparing type names for every component of every node every frame.
enum class PartKind : uint8_t { Other, GroupOpacity, LayoutRect, Image, Text, LineRenderer, StaticCache };
PartKind KindOf(const Component& c);

}  // namespace engine
