/*
 * Filters UTF-8 text down to its letters, and lowers text byte by byte. LettersOnly steps through
 * the text with Decode, asks IsLetter about each code point and copies the original bytes of those
 * that pass.
 */
#include "core/utils/StringUtils.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

namespace core {
namespace {

struct Range {
    char16_t first, last;
};

// Ranges include both ends and must ascend without overlapping, because IsLetter checks only the
// last range that starts at or before the code point.
constexpr Range Letters[] = {
#include "core/utils/LetterRanges.inc"
};

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is malformed.
size_t Decode(std::string_view text, size_t i, char32_t& out) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    size_t len;
    char32_t cp;
    if (b0 < 0x80) {
        out = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t MinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms and surrogates: C1 81 decodes to 0x41, below the two-byte minimum of
    // 0x80, so it returns 0.
    if (cp < MinOfLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

}  // namespace

bool StringUtils::IsLetter(char32_t cp) {
    if (cp > 0xFFFF) return false;
    const auto* it = std::upper_bound(std::begin(Letters), std::end(Letters), cp,
                                      [](char32_t v, const Range& r) { return v < r.first; });
    if (it == std::begin(Letters)) return false;
    --it;
    return cp <= it->last;
}

std::string StringUtils::LettersOnly(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t len = Decode(text, i, cp);
        if (len == 0) {
            // Skips a single byte, so a valid character right after a broken sequence is still
            // found.
            ++i;
            continue;
        }
        if (IsLetter(cp)) out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string StringUtils::Lower(std::string_view text) {
    std::string out(text);
    // The unsigned cast matters because tolower is undefined for negative values other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace core
