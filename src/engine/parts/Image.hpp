#pragma once

#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Math.hpp"
#include "engine/platform/Render.hpp"
#include "engine/data/Resource.hpp"

namespace engine {

// An image's raycastTarget: reads as a bool; setting a different value tells the node, which keeps for hit
// testing whether anything under it takes touches (nothing to tell before the image is attached).
class TouchFlag {
public:
    TouchFlag(Component* owner, bool value) : value_(value), owner_(owner) {}
    TouchFlag(const TouchFlag&) = delete;
    TouchFlag& operator=(bool value);
    TouchFlag& operator=(const TouchFlag& other) { return *this = other.value_; }
    operator bool() const { return value_; }

private:
    bool value_;
    Component* owner_;
};

// A UI image: a sprite, or a procedural shape when it has none, tinted by colour.
// Only nodes with an image whose raycastTarget is set receive touches.
class Image final : public Component {
public:
    Drawn<Color> color{this};
    Drawn<std::shared_ptr<const SpriteAsset>> sprite{this};
    Drawn<std::shared_ptr<const Material>> material{this};  // null: default look; shader "grey": greyed
    TouchFlag raycastTarget{this, true};
    Drawn<Shape> shape{this, Shape::Rect};
    Drawn<float> radius{this, 0};  // corner radius, ring thickness or star inner-radius ratio
    Drawn<int> points{this, 5};    // star points; triangle direction 0 up, 1 right, 2 down, 3 left

    // The rectangle it is drawn and hit in: the node's LayoutRect, else 100 x 100 around the origin.
    Rect DrawRect() const { return RectOf(GetNode()); }
    static Rect RectOf(const Node* node);
};

}  // namespace engine
