/*
 * Puts the given words into the tip's label, if present.
 */
#include "screens/TextTip.hpp"

namespace screens {

void TextTip::SetText(const std::string& text) {
    if (engine::Text* t = textLabel.Get()) t->text = text;
}

}  // namespace screens
