#pragma once

namespace engine {

class TextInput;

// Typing in the page: a hidden input element of the page's own holds the text while a field is being edited, so
// a phone opens its system keyboard (with its input methods and corrections) and a desktop browser its own input
// method. The element's whole text reaches the field on each change; Enter or the keyboard closing finishes.
class WebTextInput {
public:
    // Makes the element and becomes `input`'s platform.
    explicit WebTextInput(TextInput& input);
    ~WebTextInput();
    WebTextInput(const WebTextInput&) = delete;
    WebTextInput& operator=(const WebTextInput&) = delete;

    // Hands what the page typed since the last call to the text input; true when anything came.
    bool Pump();

    static constexpr int MaxBytes = 256;  // more than a name field ever keeps; the rest is dropped

private:
    TextInput& input_;
};

}  // namespace engine
