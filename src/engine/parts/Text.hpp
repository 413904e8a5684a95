#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Drawn.hpp"
#include "engine/base/Math.hpp"
#include "engine/platform/Render.hpp"

namespace engine {

// A line of text drawn in the node's layout rectangle (DejaVu Sans, Book or Bold).
class Text final : public Component {
public:
    Drawn<std::string> text{this};
    Drawn<Color> color{this};
    Drawn<float> fontSize{this, 34};
    Drawn<bool> bold{this, false};
    Drawn<TextAlign> align{this, TextAlign::Center};
};

}  // namespace engine
