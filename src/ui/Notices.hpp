#pragma once

#include <string>

namespace engine {
class Node;
}

namespace ui {

// The lasting lines under the top of the screen, over every view (a "Notices" node on the UI layer, a child per
// kind): for a loss that goes on, such as a match that is not being saved. They take no taps.
class Notices {
public:
    static constexpr const char* NodeName = "Notices";
    // Shows `text` for `kind`, replacing the kind's old text; new kinds stack downwards in the order they came.
    static void Show(engine::Node* uiLayer, const std::string& kind, const std::string& text);
    static void Clear(engine::Node* uiLayer, const std::string& kind);

private:
    static void Stack(engine::Node* notices);
    // In the top bar's free middle, between the balance and the buttons.
    static constexpr float Width = 1080, Height = 60, Top = 486, Gap = 8;
};

}  // namespace ui
