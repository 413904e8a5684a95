#pragma once

#include <string>
#include <string_view>

namespace online {

// A name typed by a stranger, made safe to show to others: valid UTF-8 only, no control characters, no
// bidirectional overrides or isolates, blanks at the ends trimmed, at most MaxNameChars characters.
class PlayerName {
public:
    static std::string Clean(std::string_view raw);
};

}  // namespace online
