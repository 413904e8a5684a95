/*
 * Sizes a node's layout rectangle to a reference resolution and scales the node so that this
 * rectangle fits the canvas. Canvas() feeds Resolution(), which picks the reference, and
 * ScaleFactor() compares the two. Apply() writes the result to the node, at creation and again
 * when the canvas changes.
 */
#include "engine/parts/UIScaler.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {

void UIScaler::SetReferenceResolution(Vec2 resolution) {
    const Vec2 old = referenceResolution;
    referenceResolution = resolution;
    // Apply() reads the member, so the new value has to be in place before the call and is put
    // back if it fails.
    if (!Apply()) referenceResolution = old;
}

Vec2 UIScaler::Canvas() const {
    const Node* n = GetNode();
    const SceneHost* host = n ? n->Host() : SceneHost::Main();
    return host ? host->CanvasSize() : DisplayCanvas;
}

Vec2 UIScaler::Resolution() const {
    const Vec2 canvas = Canvas();
    if (!(canvas.y > canvas.x) || !(portraitResolution.x > 0) || !(portraitResolution.y > 0)) return referenceResolution;
    // Upright screens differ most in height: the rectangle grows to fill a canvas taller than the reference.
    return {portraitResolution.x, std::max(portraitResolution.y, canvas.y * portraitResolution.x / canvas.x)};
}

float UIScaler::ScaleFactor() const {
    const Vec2 r = Resolution();
    if (!(r.x > 0) || !(r.y > 0)) return 1;
    const Vec2 canvas = Canvas();
    // The smaller ratio keeps both sides inside: 1920x1080 on a 1280x1024 canvas gives min(0.667,
    // 0.948) = 0.667.
    return std::min(canvas.x / r.x, canvas.y / r.y);
}

bool UIScaler::Apply() {
    Node* n = GetNode();
    if (!n) return false;
    const Vec2 r = Resolution();
    if (!(r.x > 0) || !(r.y > 0)) {
        Log::Warning(Format("UIScaler on \"{0}\": reference resolution must be positive, keeping the canvas as it is",
                            {n->Name()}));
        return false;
    }
    LayoutRect* rect = n->GetComponent<LayoutRect>();
    if (!rect) rect = n->AddComponent<LayoutRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->size = r;
    const float s = ScaleFactor();
    const Vec3 old = n->LocalScale();
    n->SetLocalScale({s, s, old.z});
    return true;
}

void UIScaler::OnCanvasChanged() {
    LayoutRect::KeepAnchored(GetNode(), [this] { (void)Apply(); });
}

}  // namespace engine
