#pragma once

#include <optional>
#include <string>

#include "match/setup/Table.hpp"

namespace match {

// The table of the next match: the one given for this run (--table) if any, else the stored one.
class CurrentTable {
public:
    // Read from the engine's preferences on first use and kept; a new preference store is read anew.
    static const Table& Get();
    // For this run only; nothing is stored.
    static void SetForRun(Table table);
    // The player's choice: stored in the preferences and used from now on (it replaces a --table).
    static void Choose(Table table);
    // Forgets what was read and given (tests, a new engine).
    static void Reset();
};

}  // namespace match
