/*
 * Decodes raw bytes one UTF-8 sequence at a time, drops what is invalid or hidden, and either
 * re-encodes the rest as a bounded, trimmed name or returns it as code points. Clean and
 * VisibleChars share the same decoder and filter, so they agree on which characters count.
 */
#include "online/PlayerName.hpp"

#include <cstdint>

#include "online/Protocol.hpp"

namespace online {
namespace {

// Decodes one UTF-8 sequence at `i`; false (and `i` past the bad byte) for an invalid or overlong one.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& out) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end skips just one byte, so `i` still advances
    // and callers' loops end.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return false;
    }
    uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b >> 6) != 0x2) {
            // Stops on the byte that broke the sequence, to read it afresh: in E2 41 42 the E2 is
            // dropped and "AB" survives.
            i += k;
            return false;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += len;
    static constexpr uint32_t MinOf[] = {0, 0, 0x80, 0x800, 0x10000};
    out = cp;
    // Refuses overlong forms by the least value for each length: C0 80 decodes to 0, below 0x80.
    // Surrogates and values past 0x10FFFF go too.
    return cp >= MinOf[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

bool Hidden(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ||                            // C0, DEL, C1
           cp == 0x061C || cp == 0x200E || cp == 0x200F ||                      // direction marks
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||  // embeddings, overrides, isolates
           (cp >= 0x200B && cp <= 0x200D) || cp == 0xFEFF || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

// The limit counts code points, not bytes. Trimming comes after it, so "ab cd" cut at 3 gives
// "ab"; input with nothing visible gives an empty string.
std::string PlayerName::Clean(std::string_view raw, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    while (i < raw.size() && chars < maxChars) {
        char32_t cp = 0;
        if (!NextCodePoint(raw, i, cp) || Hidden(cp)) continue;
        if (cp == U' ' && (out.empty() || out.back() == ' ')) continue;  // no leading or doubled blanks
        AppendUtf8(out, cp);
        ++chars;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Unlike Clean, this keeps every blank and has no length limit.
std::vector<char32_t> PlayerName::VisibleChars(std::string_view raw) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < raw.size();) {
        char32_t cp = 0;
        if (NextCodePoint(raw, i, cp) && !Hidden(cp)) out.push_back(cp);
    }
    return out;
}

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void PlayerName::AppendUtf8(std::string& out, char32_t cp) {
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

}  // namespace online
