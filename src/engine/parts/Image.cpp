/*
 * Passes real changes of a touch flag to the owner's node and finds the rectangle an image fills.
 */
#include "engine/parts/Image.hpp"

#include "engine/scene/Node.hpp"

namespace engine {

TouchFlag& TouchFlag::operator=(bool value) {
    if (value == value_) return *this;
    value_ = value;
    if (Node* node = owner_ ? owner_->GetNode() : nullptr) node->NoteTouchChange();
    return *this;
}

Rect Image::RectOf(const Node* node) {
    // A null node gets the fallback too.
    if (const LayoutRect* r = node ? node->GetComponent<LayoutRect>() : nullptr) return r->LocalRect();
    return {-50, -50, 100, 100};
}

}  // namespace engine
