#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/base/Math.hpp"
#include "engine/platform/Render.hpp"

namespace engine {

// A line of text drawn in the node's layout rectangle (DejaVu Sans, Book or Bold).
class Text final : public Component {
public:
    std::string text;
    Color color;
    float fontSize = 34;
    bool bold = false;
    TextAlign align = TextAlign::Center;
};

}  // namespace engine
