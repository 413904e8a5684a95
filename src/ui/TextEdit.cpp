/*
 * Edits text as whole code points, so a cursor step or a deletion never splits a UTF-8 sequence.
 * Input passes through PlayerName::VisibleChars and is cut at max_, and Encode turns it back into
 * UTF-8 on the way out. Between calls the cursor stays within 0 and the length.
 */
#include "ui/TextEdit.hpp"

#include <algorithm>
#include <cstdint>

#include "online/PlayerName.hpp"

namespace ui {
namespace {

using online::PlayerName;

std::string Encode(const std::vector<char32_t>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to && k < chars.size(); ++k) PlayerName::AppendUtf8(out, chars[k]);
    return out;
}

}  // namespace

TextEdit::TextEdit(std::string_view text, size_t maxChars) : max_(maxChars) {
    Insert(text);
}

void TextEdit::Insert(std::string_view utf8) {
    for (char32_t cp : PlayerName::VisibleChars(utf8)) {
        // Once full, the rest of the input is dropped and the text after the cursor stays: with 15
        // of 16 held, "abc" adds just the "a".
        if (chars_.size() >= max_) break;
        chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_), cp);
        ++cursor_;
    }
}

void TextEdit::Replace(std::string_view utf8, size_t cursor) {
    chars_ = PlayerName::VisibleChars(utf8);
    // Cut before the cursor is clamped: 20 characters with the cursor at 18 and a limit of 16 end
    // as 16 and 16.
    if (chars_.size() > max_) chars_.resize(max_);
    cursor_ = std::min(cursor, chars_.size());
}

void TextEdit::Backspace() {
    if (cursor_ == 0) return;
    // Steps back first, then erases there: from cursor 3 it removes index 2 and stays at 2.
    chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(--cursor_));
}

void TextEdit::Delete() {
    if (cursor_ < chars_.size()) chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_));
}

void TextEdit::Left() {
    if (cursor_ > 0) --cursor_;
}

void TextEdit::Right() {
    if (cursor_ < chars_.size()) ++cursor_;
}

void TextEdit::Home() {
    cursor_ = 0;
}
void TextEdit::End() {
    cursor_ = chars_.size();
}

std::string TextEdit::Text() const {
    return Encode(chars_, 0, chars_.size());
}

std::string TextEdit::Shown(std::string_view caret) const {
    return Encode(chars_, 0, cursor_) + std::string(caret) + Encode(chars_, cursor_, chars_.size());
}

std::string TextEdit::Finished(std::string_view fallback) const {
    std::string out = Clean(Text(), max_);
    return out.empty() ? std::string(fallback) : out;
}

std::string TextEdit::Visible(std::string_view raw) {
    const std::vector<char32_t> chars = PlayerName::VisibleChars(raw);
    return Encode(chars, 0, chars.size());
}

// The room server's rule for names, so a name typed here is the one others see.
std::string TextEdit::Clean(std::string_view raw, size_t maxChars) {
    return PlayerName::Clean(raw, maxChars);
}

}  // namespace ui
