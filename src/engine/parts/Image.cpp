#include "engine/parts/Image.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

Rect Image::RectOf(const Node* node) {
    if (const LayoutRect* r = node ? node->GetComponent<LayoutRect>() : nullptr) return r->LocalRect();
    return {-50, -50, 100, 100};
}

}  // namespace engine
