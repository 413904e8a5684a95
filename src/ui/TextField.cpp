/*
 * Runs a typing session on a label: platform text events and key presses change edit_, and the
 * cleaned result becomes value_. Begin registers both listeners, and their ids, typing_ and keys_,
 * last until Stop; a nonzero typing_ is what Editing tests. Finishing goes through Stop(true),
 * which stores the text and then calls onDone. Show redraws the label from whichever text is
 * current.
 */
#include "ui/TextField.hpp"

#include "engine/Engine.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"

namespace ui {

void TextField::OnCreate() {
    if (!label.Get())
        if (engine::Node* child = GetNode()->FindChild("Label")) label = child->GetComponent<engine::Text>();
    BindButton(
        GetNode(), [this] { Begin(); }, BtnTransition::NONE, UIButtonEvent::CLICK);
    Show();
}

void TextField::SetValue(const std::string& text) {
    value_ = TextEdit::Clean(text, maxChars);
    // A new TextEdit puts the cursor at the end of the new value.
    if (Editing()) edit_ = TextEdit(value_, maxChars);
    Show();
}

void TextField::SetFallback(const std::string& text) {
    fallback_ = text;
    Show();
}

void TextField::Begin() {
    engine::Engine* engine = engine::Engine::TryGet();
    // A tap during typing must not begin again, or edit_ would fall back to value_ and lose what
    // was typed.
    if (!engine || Editing() || !editable) return;
    edit_ = TextEdit(value_, maxChars);
    // The press that led here is already counted, so OnUpdate does not take it for a later one.
    downs_ = engine->Pointer().Downs();
    keys_ = engine->Keys().AddHandler([this](const engine::KeyPress& press) { return OnKey(press); });
    typing_ = engine->Typing().Begin(
        [this](const engine::TextEvent& e) {
            switch (e.kind) {
                case engine::TextEvent::Kind::Insert:
                    edit_.Insert(e.text);
                    break;
                case engine::TextEvent::Kind::Replace:
                    edit_.Replace(e.text, e.cursor);
                    break;
                case engine::TextEvent::Kind::Finish:
                    Finish();
                    return;
            }
            Show();
        },
        [this] { Stop(true); }, edit_.Text(), edit_.Cursor());
    Show();
}

void TextField::Finish() {
    if (!Editing()) return;
    Stop(true);
}

void TextField::Stop(bool keep) {
    engine::Engine* engine = engine::Engine::TryGet();
    if (engine) {
        engine->Keys().RemoveHandler(keys_);
        engine->Typing().End(typing_);  // nothing when another field took the input
    }
    // Cleared before Show and onDone, so the label is drawn without the caret and onDone may begin
    // a new session.
    keys_ = typing_ = 0;
    if (!keep) return;
    value_ = TextEdit::Clean(edit_.Text(), maxChars);
    Show();
    if (onDone) onDone(value_);
}

bool TextField::OnKey(const engine::KeyPress& press) {
    using engine::Key;
    switch (press.key) {
        // Escape keeps the typed text just as Enter does; it does not restore the old value.
        case Key::Enter:
        case Key::Escape:
            Finish();
            return true;
        case Key::Backspace:
            edit_.Backspace();
            break;
        case Key::Delete:
            edit_.Delete();
            break;
        case Key::Left:
            edit_.Left();
            break;
        case Key::Right:
            edit_.Right();
            break;
        case Key::Home:
        case Key::Up:
            edit_.Home();
            break;
        case Key::End:
        case Key::Down:
            edit_.End();
            break;
        default:
            // Space and digits arrive as typed text too; the game's own use of them waits until typing ends.
            return true;
    }
    // The platform input was given the text and cursor in Begin, so a change made by a key is
    // passed on to it.
    if (engine::Engine* engine = engine::Engine::TryGet())
        engine->Typing().Update(typing_, edit_.Text(), edit_.Cursor());
    Show();
    return true;
}

void TextField::OnUpdate(float) {
    if (!Editing()) return;
    engine::Engine* engine = engine::Engine::TryGet();
    // Comparing press counts notices a press even if it was released before this frame.
    if (!engine || engine->Pointer().Downs() == downs_) return;
    downs_ = engine->Pointer().Downs();
    // A press on the field itself (to move on typing) keeps it; one anywhere else finishes it.
    for (engine::Node* n = engine->Pointer().HitTest(engine->CurrentScene(), engine->Pointer().PressedAt()); n;
         n = n->Parent())
        if (n == GetNode()) return;
    Finish();
}

void TextField::OnDisable() {
    Finish();
}

void TextField::OnDestroy() {
    // Both listeners capture this and have to go with the field; value_ and onDone are left alone.
    if (Editing()) Stop(false);
}

void TextField::Show() {
    engine::Text* text = label.Get();
    if (!text) return;
    if (Editing())
        text->text = edit_.Shown(Caret);
    else
        text->text = value_.empty() ? fallback_ : value_;
}

}  // namespace ui
