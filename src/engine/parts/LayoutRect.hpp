#pragma once

#include <functional>
#include <optional>

#include "engine/scene/Component.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/base/Math.hpp"

namespace engine {

// Lower-left corner and size, in the node's local space.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// The layout rectangle of a UI node. Its size follows the parent's rect through the anchors;
// the node's local position stays the single truth, and the anchored position is derived from it.
// A parent without a LayoutRect counts as a rect of size 0 with its pivot at its origin.
class LayoutRect final : public Component {
public:
    Drawn<Vec2> anchorMin{this, {0.5f, 0.5f}};
    Drawn<Vec2> anchorMax{this, {0.5f, 0.5f}};
    Drawn<Vec2> pivot{this, {0.5f, 0.5f}};
    Drawn<Vec2> size{this, {100, 100}};  // size delta: the actual size is size + parentSize * (anchorMax - anchorMin)

    Vec2 Size() const;
    void SetSize(Vec2 actual);  // adjusts the size delta so that Size() == actual
    // Position of the pivot relative to the anchor reference point in the parent's rect.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Keeps the anchored position, so the node moves with its new anchors.
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps the anchored position (for stretched anchors the node moves).
    void SetPivot(Vec2 p);
    Rect LocalRect() const;
    // The same, for a parent rect of the given size (walks that already know it need no look-ups).
    Vec2 SizeIn(Vec2 parentSize) const {
        return {size->x + parentSize.x * (anchorMax->x - anchorMin->x),
                size->y + parentSize.y * (anchorMax->y - anchorMin->y)};
    }
    Rect LocalRectIn(Vec2 parentSize) const {
        const Vec2 s = SizeIn(parentSize);
        return {-pivot->x * s.x, -pivot->y * s.y, s.x, s.y};
    }

    // An anchored position read from a template is applied once the tree is attached (OnCreate),
    // because it depends on the parent's rect.
    void SetTemplateAnchoredPosition(Vec2 p) { pendingAnchored_ = p; }

    // Runs `change` (which resizes `root`'s rect) so that every layout rectangle below `root` keeps its anchored
    // position: what hangs from an edge follows the edge. Nothing moves when the size stayed the same.
    static void KeepAnchored(Node* root, const std::function<void()>& change);

    // Size of the rect of `node` (0 without a LayoutRect) and its pivot offset: the lower-left corner.
    static Vec2 SizeOf(const Node* node);
    static Vec2 LowerLeftOf(const Node* node);

protected:
    void OnCreate() override;

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;  // in the parent's local space
    std::optional<Vec2> pendingAnchored_;
};

}  // namespace engine
