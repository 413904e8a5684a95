#pragma once

#include <cstdint>

#include "match/GameData.hpp"
#include "match/setup/Table.hpp"

namespace match {

// What a person's win against the computer pays: gold for each computer seat beaten, by its level, so a
// harder table is worth more. Nothing when a computer wins or nobody at the table is a computer.
class WinGold {
public:
    static constexpr int32_t Easy = 20, Normal = 50, Hard = 100, Expert = 150;

    static int32_t ForLevel(Level level);
    static int32_t For(const Table& table, ColorEnum winner);
};

}  // namespace match
