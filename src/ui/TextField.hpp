#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/KeyPress.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseComponent.hpp"
#include "ui/TextEdit.hpp"

namespace ui {

// A one-line field for a name on the node it sits on: a tap starts typing (the platform's text input opens:
// a desktop's input method, a phone's keyboard), keys edit (left, right, home, end, backspace, delete), and
// Enter, Escape or a tap anywhere else finish. The finished text is trimmed and never empty: with nothing
// typed it is the fallback. While typing, the label shows the text with a caret.
class TextField : public BaseComponent {
public:
    engine::Ref<engine::Text> label;  // where the text is shown; none: the node's child "Label"
    size_t maxChars = TextEdit::MaxChars;
    bool editable = true;  // false: a tap does nothing, the text only shows
    // Called with the finished text each time typing ends (empty: the fallback stands).
    std::function<void(const std::string&)> onDone;

    static constexpr const char* Caret = "|";

    // The text as finished last (empty: the fallback stands).
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& text);
    // The text shown when nothing is typed.
    void SetFallback(const std::string& text);
    bool Editing() const { return typing_ != 0; }
    const TextEdit& Edit() const { return edit_; }

    void Begin();
    void Finish();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // Only a press can end typing, and a press always brings a frame.
    double UpdateDueIn() const override { return Forever; }

private:
    bool OnKey(const engine::KeyPress& press);
    void Show();
    // Stops listening; the edit is dropped when `keep` is false (the input was taken by another field).
    void Stop(bool keep);

    std::string value_;
    std::string fallback_;
    TextEdit edit_;
    uint64_t typing_ = 0;
    uint64_t keys_ = 0;
    uint64_t downs_ = 0;  // the pointer's presses seen
};

}  // namespace ui
