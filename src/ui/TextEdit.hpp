#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The text of a field being edited: characters (code points) with a cursor between them. What is typed is kept
// to visible text: invalid UTF-8, control characters, bidirectional overrides and isolates and zero-width marks
// are dropped, so a name can neither break a line nor turn the text around it; at most `maxChars` characters.
class TextEdit {
public:
    static constexpr size_t MaxChars = 16;

    explicit TextEdit(std::string_view text = {}, size_t maxChars = MaxChars);

    // At the cursor, as far as the limit allows; the cursor moves past what went in.
    void Insert(std::string_view utf8);
    // The whole text at once (a page's own input element), the cursor in characters (clamped).
    void Replace(std::string_view utf8, size_t cursor);
    void Backspace();
    void Delete();
    void Left();
    void Right();
    void Home();
    void End();

    std::string Text() const;
    size_t Cursor() const { return cursor_; }
    size_t Length() const { return chars_.size(); }
    // The text with `caret` at the cursor, for drawing while it is edited.
    std::string Shown(std::string_view caret) const;
    // What the edit comes to: blanks at the ends trimmed and doubled ones made one; `fallback` when nothing is left.
    std::string Finished(std::string_view fallback) const;

    // The same rule for any text: visible characters only, blanks trimmed and never doubled, at most `maxChars`.
    static std::string Clean(std::string_view raw, size_t maxChars = MaxChars);
    // Only what a field would take of `raw`, blanks and length as they are.
    static std::string Visible(std::string_view raw);

private:
    std::vector<char32_t> chars_;
    size_t cursor_ = 0;
    size_t max_;
};

}  // namespace ui
