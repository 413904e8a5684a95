#include "engine/parts/PartKind.hpp"

#include <cstdint>
#include <typeinfo>

#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/LineRenderer.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/parts/Text.hpp"

namespace engine {
namespace {

PartKind Classify(const std::type_info& t) {
    if (t == typeid(GroupOpacity)) return PartKind::GroupOpacity;
    if (t == typeid(LayoutRect)) return PartKind::LayoutRect;
    if (t == typeid(Image)) return PartKind::Image;
    if (t == typeid(Text)) return PartKind::Text;
    if (t == typeid(LineRenderer)) return PartKind::LineRenderer;
    if (t == typeid(StaticCache)) return PartKind::StaticCache;
    return PartKind::Other;
}

}  // namespace

PartKind KindOf(const Component& c) {
    // Keyed by address in a small open table (a game has a few dozen component types): two type_info objects of
    // one type (possible across shared libraries) each get their own slot, classified with the full comparison.
    struct Slot {
        const std::type_info* type;
        PartKind kind;
    };
    constexpr size_t Size = 128;
    thread_local Slot known[Size] = {};
    const std::type_info& t = typeid(c);
    const size_t home = (reinterpret_cast<uintptr_t>(&t) >> 4) % Size;
    for (size_t i = 0; i < Size; ++i) {
        Slot& s = known[(home + i) % Size];
        if (s.type == &t) return s.kind;
        if (!s.type) {
            s = {&t, Classify(t)};
            return s.kind;
        }
    }
    return Classify(t);
}

}  // namespace engine
