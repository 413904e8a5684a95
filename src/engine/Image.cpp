/*
 * Yields the node's LayoutRect rectangle, or a fixed fallback when node is null or has none.
 */
#include "engine/Image.hpp"

#include "engine/Node.hpp"

namespace engine {

Rect Image::RectOf(const Node* node) {
    if (const LayoutRect* r = node ? node->GetComponent<LayoutRect>() : nullptr) return r->LocalRect();
    return {-50, -50, 100, 100};
}

}  // namespace engine
