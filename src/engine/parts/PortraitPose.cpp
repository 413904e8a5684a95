/*
 * Switches a node between its wide layout and the portrait values set on it. OnCreate() records
 * the wide values, and Fit() later writes either set to the node. OnCanvasChanged() calls Fit()
 * only when the orientation differs from portrait_, which holds the pose applied last.
 */
#include "engine/parts/PortraitPose.hpp"

#include <cmath>

#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {
namespace {

// One NaN coordinate is enough to make the whole vector count as not given.
bool Given(Vec2 v) {
    return !std::isnan(v.x) && !std::isnan(v.y);
}

Vec2 PositionOf(const Node& n) {
    if (const auto* rect = n.GetComponent<LayoutRect>()) return rect->AnchoredPosition();
    const Vec3 p = n.LocalPosition();
    return {p.x, p.y};
}

void Place(Node& n, Vec2 at) {
    if (auto* rect = n.GetComponent<LayoutRect>()) {
        rect->SetAnchoredPosition(at);
        return;
    }
    const Vec3 p = n.LocalPosition();
    n.SetLocalPosition({at.x, at.y, p.z});
}

}  // namespace

bool PortraitPose::IsPortraitCanvas() const {
    const Node* n = GetNode();
    const SceneHost* host = n ? n->Host() : SceneHost::Main();
    if (!host) return false;
    const Vec2 c = host->CanvasSize();
    // A square canvas counts as wide.
    return c.y > c.x;
}

// The wide values have to be read before the first Fit(), which overwrites them on the node.
void PortraitPose::OnCreate() {
    Node* n = GetNode();
    widePosition_ = PositionOf(*n);
    wideScale_ = {n->LocalScale().x, n->LocalScale().y};
    wideActive_ = n->ActiveSelf();
    if (const auto* rect = n->GetComponent<LayoutRect>()) {
        wideSize_ = *rect->size;
        wideAnchorMin_ = *rect->anchorMin;
        wideAnchorMax_ = *rect->anchorMax;
    }
    // portrait_ starts false and the node already has its wide values, so a wide canvas needs no
    // call.
    if (IsPortraitCanvas()) Fit(true);
}

void PortraitPose::OnCanvasChanged() {
    if (IsPortraitCanvas() != portrait_) Fit(!portrait_);
}

void PortraitPose::Fit(bool portrait) {
    Node* n = GetNode();
    if (!n) return;
    portrait_ = portrait;
    // Anchors first: the position is read against them.
    if (auto* rect = n->GetComponent<LayoutRect>()) {
        if (Given(anchorMin)) rect->anchorMin = portrait ? anchorMin : wideAnchorMin_;
        if (Given(anchorMax)) rect->anchorMax = portrait ? anchorMax : wideAnchorMax_;
    }
    if (Given(position)) Place(*n, portrait ? position : widePosition_);
    if (Given(scale)) {
        const Vec2 s = portrait ? scale : wideScale_;
        // The pose has only x and y; z stays as the node has it.
        n->SetLocalScale({s.x, s.y, n->LocalScale().z});
    }
    if (auto* rect = n->GetComponent<LayoutRect>(); rect && Given(size)) rect->size = portrait ? size : wideSize_;
    // Turning back to wide restores the active flag recorded at creation, not simply true.
    if (shown >= 0) n->SetActive(portrait ? shown == 1 : wideActive_);
}

}  // namespace engine
