/*
 * Creates the labels and buttons of the room's pop-ups and updates their words. Label and Button
 * both place their node through Placed and colour it through Hex; Button nests a face and a
 * "Label" child, which SetText later finds by that name.
 */
#include "screens/online/Widgets.hpp"

#include <cstdlib>

#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"

namespace screens::widgets {

// Reads pairs of hex digits, with or without "#": "#FFC107" gives 255/255, 193/255 and 7/255, with
// alpha 1 because there are fewer than eight digits. A missing pair counts as 1, so an empty
// string is opaque white.
engine::Color Hex(const char* hex) {
    const std::string h = hex[0] == '#' ? hex + 1 : hex;
    const auto part = [&](size_t i) {
        return i + 2 <= h.size() ? static_cast<float>(std::strtol(h.substr(i, 2).c_str(), nullptr, 16)) / 255.0f : 1.0f;
    };
    return engine::Color{part(0), part(2), part(4), h.size() >= 8 ? part(6) : 1.0f};
}

namespace {

engine::Node* Placed(engine::Node* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
    engine::Node* n = parent->AddChild(name);
    auto* rect = n->AddComponent<engine::LayoutRect>();
    rect->size = size;
    rect->SetAnchoredPosition(at);
    return n;
}

}  // namespace

engine::Node* Label(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                    engine::Vec2 size, float fontSize, bool bold, const char* hex) {
    engine::Node* n = Placed(parent, name, at, size);
    auto* t = n->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = Hex(hex);
    return n;
}

engine::Node* Button(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                     engine::Vec2 size, float fontSize, const char* hex) {
    engine::Node* b = Placed(parent, name, at, size);
    auto* edge = b->AddComponent<engine::Image>();
    edge->shape = engine::Shape::RoundRect;
    edge->radius = 30;
    edge->color = Hex("#90A4AE");
    // The face is 6 lower than the edge and shifted by 3, so the edge shows along one side only:
    // at height 110 the face is 104 high.
    engine::Node* face = Placed(b, "Face", {0, 3}, {size.x, size.y - 6});
    auto* white = face->AddComponent<engine::Image>();
    white->shape = engine::Shape::RoundRect;
    white->radius = 30;
    white->raycastTarget = false;
    white->color = Hex(hex);
    Label(b, "Label", text, {0, 3}, {size.x, size.y - 6}, fontSize, true);
    return b;
}

// Accepts null, so a FindChild result can be passed straight in. Equal text is not written again,
// which matters because RoomPop calls this on every update.
void SetText(engine::Node* node, const std::string& text) {
    if (!node) return;
    auto* t = node->GetComponent<engine::Text>();
    if (!t)
        if (engine::Node* label = node->FindChild("Label")) t = label->GetComponent<engine::Text>();
    if (t && t->text.Get() != text) t->text = text;
}

}  // namespace screens::widgets
