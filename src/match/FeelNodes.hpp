#pragma once

#include <string>

#include "engine/base/Math.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "match/GameData.hpp"

namespace match {

// Small nodes the board draws beside the turn flow (panels, marks, trails, bursts), made in code so the
// board's template stays what the board generator writes.
class FeelNodes {
public:
    static engine::Color Hex(unsigned rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    // The seat colours: main and dark tones.
    static engine::Color Main(ColorEnum c, float alpha = 1) {
        static constexpr unsigned rgb[] = {0xF9C21A, 0x1E88E5, 0xE53935, 0x43A047};
        return Hex(rgb[static_cast<int>(c)], alpha);
    }
    static engine::Color Ink(float alpha = 1) { return Hex(0x263238, alpha); }

    static engine::Image* Shape(engine::Node* parent, const std::string& name, engine::Shape shape, engine::Vec2 size,
                                engine::Color color, engine::Vec3 at = {}) {
        engine::Node* n = parent->AddChild(name);
        n->AddComponent<engine::LayoutRect>()->size = size;
        n->SetLocalPosition(at);
        auto* image = n->AddComponent<engine::Image>();
        image->shape = shape;
        image->color = color;
        image->raycastTarget = false;
        return image;
    }

    static engine::Text* Label(engine::Node* parent, const std::string& name, const std::string& words,
                               engine::Vec2 size, float fontSize, engine::Color color, engine::Vec3 at = {},
                               bool bold = false, engine::TextAlign align = engine::TextAlign::Center) {
        engine::Node* n = parent->AddChild(name);
        n->AddComponent<engine::LayoutRect>()->size = size;
        n->SetLocalPosition(at);
        auto* text = n->AddComponent<engine::Text>();
        text->text = words;
        text->fontSize = fontSize;
        text->color = color;
        text->bold = bold;
        text->align = align;
        return text;
    }

    // The colour-blind mark of a seat: circle, square, triangle, diamond; readable without colour.
    static engine::Image* Mark(engine::Node* parent, ColorEnum c, float side, engine::Color color, engine::Vec3 at = {}) {
        static constexpr engine::Shape shapes[] = {engine::Shape::Circle, engine::Shape::Rect, engine::Shape::Triangle,
                                                   engine::Shape::Star};
        engine::Image* mark = Shape(parent, "Mark", shapes[static_cast<int>(c)], {side, side}, color, at);
        if (c == ColorEnum::Red) mark->points = 0;  // pointing up
        if (c == ColorEnum::Green) {
            mark->points = 4;
            mark->radius = 0.7071f;  // a four-pointed star this fat is a square on its corner
        }
        return mark;
    }
};

}  // namespace match
