#pragma once

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/parts/Text.hpp"
#include "ui/BaseComponent.hpp"

namespace screens {

// A one-line tip; the UI manager places it, fades it out and removes it.
class TextTip : public ui::BaseComponent {
public:
    engine::Ref<engine::Text> textLabel;

    void SetText(const std::string& text);
};

}  // namespace screens
