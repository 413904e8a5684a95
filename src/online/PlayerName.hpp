#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "online/Protocol.hpp"

namespace online {

// A name typed by a stranger, made safe to show to others: valid UTF-8 only, no control characters, no
// bidirectional overrides or isolates, blanks at the ends trimmed, at most MaxNameChars characters.
class PlayerName {
public:
    static std::string Clean(std::string_view raw, size_t maxChars = MaxNameChars);
    // The characters of `raw` a name may hold, as code points: invalid UTF-8 and the hidden characters dropped.
    static std::vector<char32_t> VisibleChars(std::string_view raw);
    static void AppendUtf8(std::string& out, char32_t cp);
};

}  // namespace online
