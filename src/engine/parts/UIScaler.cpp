#include "engine/parts/UIScaler.hpp"

#include <algorithm>

#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

void UIScaler::SetReferenceResolution(Vec2 resolution) {
    const Vec2 old = referenceResolution;
    referenceResolution = resolution;
    if (!Apply()) referenceResolution = old;
}

float UIScaler::ScaleFactor() const {
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
    return std::min(DisplayCanvas.x / referenceResolution.x, DisplayCanvas.y / referenceResolution.y);
}

bool UIScaler::Apply() {
    Node* n = GetNode();
    if (!n) return false;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        Log::Warning(Format("UIScaler on \"{0}\": reference resolution must be positive, keeping the canvas as it is",
                            {n->Name()}));
        return false;
    }
    LayoutRect* rect = n->GetComponent<LayoutRect>();
    if (!rect) rect = n->AddComponent<LayoutRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->size = referenceResolution;
    const float s = ScaleFactor();
    const Vec3 old = n->LocalScale();
    n->SetLocalScale({s, s, old.z});
    return true;
}

}  // namespace engine
