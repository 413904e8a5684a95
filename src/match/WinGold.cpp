/*
 * Adds up the gold a winning person earns from the levels of the computer seats at the table.
 */
#include "match/WinGold.hpp"

namespace match {

int32_t WinGold::ForLevel(Level level) {
    switch (level) {
        case Level::Easy:
            return Easy;
        case Level::Hard:
            return Hard;
        case Level::Expert:
            return Expert;
        case Level::Normal:
            break;
    }
    return Normal;
}

int32_t WinGold::For(const Table& table, ColorEnum winner) {
    const auto seat = table.SeatOf(winner);
    // A colour without a seat also pays 0.
    if (!seat || table.seats[*seat].player != SeatPlayer::Person) return 0;
    int32_t gold = 0;
    // One Hard and one Easy computer pay 100 + 20 = 120.
    for (const Seat& s : table.seats)
        if (s.player == SeatPlayer::Computer) gold += ForLevel(s.level);
    return gold;
}

}  // namespace match
