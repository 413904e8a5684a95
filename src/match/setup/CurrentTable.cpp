/*
 * Decides which table the next match uses from one process-wide state, where a table given for
 * this run wins over the one cached from the preferences. Tables handed in are mended before they
 * are kept or written. The cached table is read again only after a reset or when the preference
 * path differs.
 */
#include "match/setup/CurrentTable.hpp"

#include <filesystem>

#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"
#include "match/setup/TablePrefs.hpp"

namespace match {
namespace {

struct State {
    std::optional<Table> forRun;
    std::optional<Table> stored;
    std::filesystem::path readFrom;  // the preference file it came from
};

State& S() {
    static State s;
    return s;
}

}  // namespace

const Table& CurrentTable::Get() {
    State& s = S();
    if (s.forRun) return *s.forRun;
    const engine::Prefs& prefs = engine::Engine::Get().GetPrefs();
    if (!s.stored || s.readFrom != prefs.File()) {
        s.stored = TablePrefs::Read(prefs);
        s.readFrom = prefs.File();
    }
    return *s.stored;
}

void CurrentTable::SetForRun(Table table) {
    table.Mend();
    S().forRun = std::move(table);
}

void CurrentTable::Choose(Table table) {
    State& s = S();
    table.Mend();
    engine::Prefs& prefs = engine::Engine::Get().GetPrefs();
    TablePrefs::Write(prefs, table);
    s.stored = std::move(table);
    s.readFrom = prefs.File();
    // Without this, Get would go on returning the table given for the run.
    s.forRun.reset();
}

void CurrentTable::Reset() {
    State& s = S();
    s.forRun.reset();
    s.stored.reset();
    s.readFrom.clear();
}

}  // namespace match
