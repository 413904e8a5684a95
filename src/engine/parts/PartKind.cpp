/*
 * Works out which UI part a component is and which parts a node holds, and stores both answers for
 * later walks. NodeParts::Work() runs when its node has no kept summary. It asks KindOf() about
 * each component, which comes to ClassifyPart() only while the component has no stored kind.
 */
#include "engine/parts/PartKind.hpp"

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

PartKind ClassifyPart(const Component& c) {
    // Once per component: the walks then read the answer from the component.
    const PartKind kind = Classify(typeid(c));
    // Stored plus one, as 0 means not classified yet: Other (0) is kept as 1, LayoutRect (2) as 3.
    c.partKind_ = static_cast<uint8_t>(static_cast<uint8_t>(kind) + 1);
    return kind;
}

void NodeParts::Work(const Node& node) {
    const auto& comps = node.Components();
    size_t rectAt = 0;
    for (size_t i = 0; i < comps.size(); ++i) {
        const PartKind k = KindOf(*comps[i]);
        kinds_ |= 1u << static_cast<unsigned>(k);
        if (k == PartKind::LayoutRect && !rect_) {
            rect_ = static_cast<const LayoutRect*>(comps[i].get());
            rectAt = i + 1;
        }
    }
    // An index too large for bits 8 to 30 would run into the Known bit, so nothing is kept then. A
    // LayoutRect first and an Image after it give 0x8000010C.
    if (rectAt < (Known >> 8)) node.KeepPartsSummary(Known | kinds_ | static_cast<uint32_t>(rectAt << 8));
}

}  // namespace engine
