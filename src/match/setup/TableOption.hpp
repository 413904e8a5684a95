#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "match/setup/Table.hpp"

namespace match {

// The table written as "yellow=person,red=hard": a seat for each colour named (any case), played by a
// "person" or the computer at "easy", "normal" (also "computer"), "hard" or "expert". Colours left out have no seat.
class TableOption {
public:
    struct Result {
        std::optional<Table> table;
        std::string error;  // what is wrong, naming the part, when there is no table
    };
    static Result Parse(std::string_view text);
};

}  // namespace match
