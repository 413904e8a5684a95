#pragma once

#include <string>
#include <vector>

#include "match/setup/Table.hpp"

namespace engine {
class Prefs;
}

namespace match {

// The table in the preference store:
//   "TableSeats" (int, 2..4), per seat n from 1: "TableSeat<n>Color" ("Yellow"...), "TableSeat<n>Player"
//   ("Person" or "Computer"), "TableSeat<n>Level" ("Easy", "Normal", "Hard", "Expert"), "TableSeat<n>Name" (empty: the
//   default name), "TableSeat<n>Avatar" (int, 0..7; absent: the seat's own), and "TableRules", the rule options
//   that are on ("capture-rolls-again,leave-on-one").
class TablePrefs {
public:
    static constexpr const char* SeatsKey = "TableSeats";

    // The stored table; without "TableSeats" the seed's four people. Values out of range or of the wrong type
    // read as the nearest sound setting, with one warning line for the whole table.
    static Table Read(const engine::Prefs& prefs);
    // Replaces the stored table (keys of seats beyond the count are removed).
    static void Write(engine::Prefs& prefs, const Table& table);

    static std::string SeatKey(size_t seat, const char* field);  // seat from 0
    static constexpr const char* RulesKey = "TableRules";
    static constexpr const char* UndoKey = "TableAllowUndo";  // "True" or "False"; absent: allowed
    static constexpr const char* HintsKey = "TableHints";     // "True" or "False"; absent: on
};

}  // namespace match
