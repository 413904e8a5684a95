#pragma once

#include <string>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"

namespace screens::widgets {

// The few pieces the room's pop-ups are built of, in the look of the game's own buttons and lines.
engine::Node* Label(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                    engine::Vec2 size, float fontSize, bool bold = false, const char* hex = "#263238");
// A raised button: its node has the layout rectangle and the body image, "Label" its words. `hex` is the face.
engine::Node* Button(engine::Node* parent, const std::string& name, const std::string& text, engine::Vec2 at,
                     engine::Vec2 size, float fontSize, const char* hex = "#FFFFFF");
void SetText(engine::Node* node, const std::string& text);  // the node's own Text, else its "Label" child's
engine::Color Hex(const char* hex);

}  // namespace screens::widgets
