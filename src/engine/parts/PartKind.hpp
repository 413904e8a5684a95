#pragma once

#include <cstdint>

#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

// Which of the UI parts drawing and hit testing look for a component is. Those parts are final classes, so
// the exact type answers; it is worked out once per component and remembered on it, so the per-frame walks
// read one byte instead of comparing types for every component of every node every frame.
enum class PartKind : uint8_t { Other, GroupOpacity, LayoutRect, Image, Text, LineRenderer, StaticCache };
PartKind ClassifyPart(const Component& c);
inline PartKind KindOf(const Component& c) {
    return c.partKind_ ? static_cast<PartKind>(c.partKind_ - 1) : ClassifyPart(c);
}

// The drawing parts among a node's components, worked out once and kept on the node until a component is attached.
class NodeParts {
public:
    explicit NodeParts(const Node& node) {
        if (!Read(node)) Work(node);
    }
    bool Has(PartKind k) const { return (kinds_ >> static_cast<unsigned>(k)) & 1u; }
    const LayoutRect* Rect() const { return rect_; }  // the first one, as the walks use

private:
    // A kept summary: bit 31 says it is there, bits 0 to 7 the kinds, bits 8 to 30 the first LayoutRect's index
    // plus one (0: none).
    static constexpr uint32_t Known = 1u << 31;
    static constexpr uint32_t KindBits = 0xffu;
    bool Read(const Node& node);
    void Work(const Node& node);

    uint32_t kinds_ = 0;
    const LayoutRect* rect_ = nullptr;
};

inline bool NodeParts::Read(const Node& node) {
    const uint32_t kept = node.PartsSummary();
    if (!(kept & Known)) return false;
    kinds_ = kept & KindBits;
    if (const uint32_t rect = (kept & ~Known) >> 8)
        rect_ = static_cast<const LayoutRect*>(node.Components()[rect - 1].get());
    return true;
}

}  // namespace engine
