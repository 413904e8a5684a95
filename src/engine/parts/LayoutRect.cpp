/*
 * Works out a layout rectangle's size and position from its parent's rect, afresh at each call.
 * Size climbs the tree: SizeOf asks Size, which needs ParentSize, which calls SizeOf on the
 * parent, until a node has no LayoutRect or no parent. Positions go through AnchorReference,
 * subtracted from the node's local position on reading and added back on writing.
 */
#include "engine/parts/LayoutRect.hpp"

#include <utility>
#include <vector>

#include "engine/scene/Node.hpp"

namespace engine {

Vec2 LayoutRect::SizeOf(const Node* node) {
    const LayoutRect* r = node ? node->GetComponent<LayoutRect>() : nullptr;
    return r ? r->Size() : Vec2{};
}

Vec2 LayoutRect::LowerLeftOf(const Node* node) {
    const LayoutRect* r = node ? node->GetComponent<LayoutRect>() : nullptr;
    if (!r) return {};
    const Vec2 s = r->Size();
    return {-r->pivot->x * s.x, -r->pivot->y * s.y};
}

void LayoutRect::KeepAnchored(Node* root, const std::function<void()>& change) {
    if (!root) return;
    const Vec2 before = SizeOf(root);
    // Held by Ref because `change` may destroy rectangles; those that no longer resolve are
    // skipped below.
    std::vector<std::pair<Ref<LayoutRect>, Vec2>> kept;
    std::vector<Node*> stack;
    for (auto it = root->Children().rbegin(); it != root->Children().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* rect = n->GetComponent<LayoutRect>()) kept.emplace_back(rect, rect->AnchoredPosition());
        for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back(it->get());
    }
    change();
    if (SizeOf(root) == before) return;
    // Parents first: a child's anchor is read in its parent's rect, which its own position does not change.
    for (auto& [ref, at] : kept)
        if (LayoutRect* rect = ref.Get()) rect->SetAnchoredPosition(at);
}

Vec2 LayoutRect::ParentSize() const {
    const Node* n = GetNode();
    return SizeOf(n ? n->Parent() : nullptr);
}

Vec2 LayoutRect::Size() const {
    return SizeIn(ParentSize());
}

void LayoutRect::SetSize(Vec2 actual) {
    const Vec2 p = ParentSize();
    // With a parent width of 200, anchors 0 to 1 and a wanted width of 150, the delta is -50.
    size = {actual.x - p.x * (anchorMax->x - anchorMin->x), actual.y - p.y * (anchorMax->y - anchorMin->y)};
}

Vec2 LayoutRect::AnchorReference() const {
    const Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
    const Vec2 ps = SizeOf(parent);
    const Vec2 ll = LowerLeftOf(parent);
    // The pivot picks the point between the anchors: for a parent 200 wide with its pivot at 0.5,
    // anchors 0 to 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
    const float ax = anchorMin->x + (anchorMax->x - anchorMin->x) * pivot->x;
    const float ay = anchorMin->y + (anchorMax->y - anchorMin->y) * pivot->y;
    return {ll.x + ps.x * ax, ll.y + ps.y * ay};
}

Vec2 LayoutRect::AnchoredPosition() const {
    if (!GetNode()) return {};
    const Vec3 lp = GetNode()->LocalPosition();
    return Vec2{lp.x, lp.y} - AnchorReference();
}

void LayoutRect::SetAnchoredPosition(Vec2 p) {
    Node* n = GetNode();
    if (!n) return;
    const Vec2 ref = AnchorReference();
    const Vec3 lp = n->LocalPosition();
    n->SetLocalPosition({p.x + ref.x, p.y + ref.y, lp.z});
}

void LayoutRect::SetAnchors(Vec2 min, Vec2 max) {
    // Must be read before the anchors change, since AnchorReference depends on them.
    const Vec2 keep = AnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetAnchoredPosition(keep);
}

void LayoutRect::SetPivot(Vec2 p) {
    const Vec2 keep = AnchoredPosition();
    pivot = p;
    SetAnchoredPosition(keep);
}

Rect LayoutRect::LocalRect() const {
    return LocalRectIn(ParentSize());
}

void LayoutRect::OnCreate() {
    if (pendingAnchored_) {
        SetAnchoredPosition(*pendingAnchored_);
        // Cleared so that a later OnCreate would not overwrite the position.
        pendingAnchored_.reset();
    }
}

}  // namespace engine
