#pragma once

#include <string>
#include <string_view>

namespace core {

class StringUtils {
public:
    // The letters of a UTF-8 text, in order (any script, so Chinese stays); digits, spaces, punctuation and
    // malformed bytes go. Characters beyond the Basic Multilingual Plane are dropped too.
    static std::string LettersOnly(std::string_view text);
    static bool IsLetter(char32_t codePoint);
    // ASCII letters lowered; every other byte as it is (names and option words are ASCII).
    static std::string Lower(std::string_view text);
};

}  // namespace core
