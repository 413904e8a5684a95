#pragma once

#include <string>

#include "engine/Object.hpp"
#include "engine/Text.hpp"
#include "ui/BaseComponent.hpp"

namespace screens {

// A one-line tip; the UI manager places it, fades it out and removes it.
class TextTip : public ui::BaseComponent {
public:
    engine::Ref<engine::Text> textLabel;

    void SetText(const std::string& text);
};

}  // namespace screens
