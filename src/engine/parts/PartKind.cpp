#include "engine/parts/PartKind.hpp"

#include <typeinfo>
#include <unordered_map>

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
    // Keyed by address: two type_info objects of one type (possible across shared libraries) each get their
    // own entry, classified with the full comparison.
    thread_local std::unordered_map<const std::type_info*, PartKind> known;
    const std::type_info& t = typeid(c);
    const auto it = known.find(&t);
    if (it != known.end()) return it->second;
    return known.emplace(&t, Classify(t)).first->second;
}

}  // namespace engine
