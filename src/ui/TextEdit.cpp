#include "ui/TextEdit.hpp"

#include <algorithm>
#include <cstdint>

namespace ui {
namespace {

// Decodes one UTF-8 sequence at `i`; false (and `i` past the bad byte) for an invalid or overlong one.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    const size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return false;
    }
    uint32_t v = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b >> 6) != 0x2) {
            i += k;
            return false;
        }
        v = (v << 6) | (b & 0x3Fu);
    }
    i += len;
    static constexpr uint32_t MinOf[] = {0, 0, 0x80, 0x800, 0x10000};
    cp = v;
    return v >= MinOf[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF);
}

// The characters a name never holds: the same set the room server drops from names.
bool Hidden(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ||                            // C0, DEL, C1
           cp == 0x061C || cp == 0x200E || cp == 0x200F ||                      // direction marks
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||  // embeddings, overrides, isolates
           (cp >= 0x200B && cp <= 0x200D) || cp == 0xFEFF || cp == 0x2028 || cp == 0x2029;
}

std::vector<char32_t> VisibleChars(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (NextCodePoint(s, i, cp) && !Hidden(cp)) out.push_back(cp);
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(const std::vector<char32_t>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to && k < chars.size(); ++k) Append(out, chars[k]);
    return out;
}

}  // namespace

TextEdit::TextEdit(std::string_view text, size_t maxChars) : max_(maxChars) {
    Insert(text);
}

void TextEdit::Insert(std::string_view utf8) {
    for (char32_t cp : VisibleChars(utf8)) {
        if (chars_.size() >= max_) break;
        chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(cursor_), cp);
        ++cursor_;
    }
}

void TextEdit::Replace(std::string_view utf8, size_t cursor) {
    chars_ = VisibleChars(utf8);
    if (chars_.size() > max_) chars_.resize(max_);
    cursor_ = std::min(cursor, chars_.size());
}

void TextEdit::Backspace() {
    if (cursor_ == 0) return;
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
    const std::vector<char32_t> chars = VisibleChars(raw);
    return Encode(chars, 0, chars.size());
}

std::string TextEdit::Clean(std::string_view raw, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    while (i < raw.size() && chars < maxChars) {
        char32_t cp = 0;
        if (!NextCodePoint(raw, i, cp) || Hidden(cp)) continue;
        if (cp == U' ' && (out.empty() || out.back() == ' ')) continue;  // no leading or doubled blanks
        Append(out, cp);
        ++chars;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace ui
