/*
 * Loads and saves the table settings as separate preference keys, repairing on the way in whatever
 * cannot be used. Read starts each seat from defaults and overwrites a field only when its stored
 * value is understood, noting every rejected value in one list that ends up as a single warning.
 * Table::Mend then settles what concerns the seats together, before the rules and the two switches
 * are read. Write uses the same keys and spellings, so a change to a stored word has to be made on
 * both sides.
 */
#include "match/setup/TablePrefs.hpp"

#include <climits>

#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "ui/Avatars.hpp"

namespace match {
namespace {

// A text value; nullopt when the key is absent, `wrongType` set when it holds a number instead.
std::optional<std::string> ReadText(const engine::Prefs& prefs, const std::string& key, bool& wrongType) {
    // The store gives back the default when the value is not a text, so two different defaults
    // tell the cases apart: if both come back, the value has another type. A stored text that
    // happens to equal the first default still returns itself on the second call and is kept.
    if (!prefs.HasKey(key)) return std::nullopt;
    const std::string a = prefs.GetString(key, "\x01");
    if (a == "\x01" && prefs.GetString(key, "\x02") == "\x02") {
        wrongType = true;
        return std::nullopt;
    }
    return a;
}

}  // namespace

// Seats count from 0 in the code and from 1 in the keys: SeatKey(0, "Color") is "TableSeat1Color".
std::string TablePrefs::SeatKey(size_t seat, const char* field) {
    return "TableSeat" + std::to_string(seat + 1) + field;
}

Table TablePrefs::Read(const engine::Prefs& prefs) {
    if (!prefs.HasKey(SeatsKey)) return Table::Seed();
    std::vector<std::string> fixes;
    // The same two-default test as in ReadText: only a value that is not a number returns both
    // INT32_MIN and INT32_MAX.
    int32_t count = prefs.GetInt(SeatsKey, INT32_MIN);
    if (count == INT32_MIN && prefs.GetInt(SeatsKey, INT32_MAX) == INT32_MAX) {
        fixes.push_back(std::string(SeatsKey) + " is not a number: 4 seats");
        count = static_cast<int32_t>(Table::MaxSeats);
    }
    // A negative count becomes 0, which leaves the seat list empty for Mend. The cap at 64 keeps a
    // huge stored number from reaching DefaultColors; a stored 100 becomes 64 here, the loop below
    // reads four seats, and the warning still quotes 100.
    const size_t seats = count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(count), 64);
    const std::vector<ColorEnum> defaults = Table::DefaultColors(seats);

    Table table;
    for (size_t i = 0; i < seats && i < Table::MaxSeats; ++i) {
        Seat seat;
        seat.color = i < defaults.size() ? defaults[i] : ColorEnum::Yellow;
        // Gives nullopt both for an absent key and for one of the wrong type, so the caller keeps
        // the seat's default either way; only the wrong type is added to the fixes.
        auto field = [&](const char* name) -> std::optional<std::string> {
            const std::string key = SeatKey(i, name);
            bool wrong = false;
            auto text = ReadText(prefs, key, wrong);
            if (wrong) fixes.push_back(key + " is not a text");
            return text;
        };
        if (auto c = field("Color")) {
            if (auto color = ColorFromName(*c))
                seat.color = *color;
            else
                fixes.push_back("colour \"" + Table::CutName(*c) + "\" read as " + std::string(ColorName(seat.color)));
        }
        if (auto p = field("Player")) {
            if (*p == "Computer")
                seat.player = SeatPlayer::Computer;
            else if (*p != "Person")
                fixes.push_back("player \"" + Table::CutName(*p) + "\" read as Person");
        }
        if (auto l = field("Level")) {
            if (auto level = LevelFromName(*l))
                seat.level = *level;
            else
                fixes.push_back("level \"" + Table::CutName(*l) + "\" read as Normal");
        }
        if (auto n = field("Name")) seat.name = *n;
        // Older files have no avatars: each seat then shows its colour's own.
        if (prefs.HasKey(SeatKey(i, "Avatar"))) {
            // The default of -1 lies outside the valid range, so a value that is not a number
            // takes the same path as a number out of range.
            const int32_t avatar = prefs.GetInt(SeatKey(i, "Avatar"), -1);
            if (avatar >= 0 && avatar < ui::Avatars::Count)
                seat.avatar = avatar;
            else
                fixes.push_back(SeatKey(i, "Avatar") + " is not an avatar (0 to " +
                                std::to_string(ui::Avatars::Count - 1) + "): the seat's own");
        }
        table.seats.push_back(std::move(seat));
    }
    // A count beyond 4 keeps the first four seats; Mend reports the count itself.
    if (seats > Table::MaxSeats) fixes.push_back("seat count " + std::to_string(count) + " read as 4");
    // Mend needs the complete seat list, so it runs after the loop; what it reports joins the same
    // warning.
    const std::vector<std::string> mended = table.Mend();
    fixes.insert(fixes.end(), mended.begin(), mended.end());

    bool wrongRules = false;
    if (auto text = ReadText(prefs, RulesKey, wrongRules)) {
        std::vector<std::string> unknown;
        table.rules = model::RuleSet::FromText(*text, &unknown);
        for (const std::string& u : unknown) fixes.push_back("no rule \"" + Table::CutName(u) + "\"");
    }
    if (wrongRules) fixes.push_back(std::string(RulesKey) + " is not a text");
    bool wrongUndo = false;
    if (auto text = ReadText(prefs, UndoKey, wrongUndo)) {
        // Only the exact word "False" switches undo off. Another text, such as "false", is
        // reported and leaves undo allowed. The hints below follow the same pattern.
        if (*text == "False")
            table.allowUndo = false;
        else if (*text != "True")
            fixes.push_back(std::string(UndoKey) + " is not True or False: undo allowed");
    }
    if (wrongUndo) fixes.push_back(std::string(UndoKey) + " is not a text: undo allowed");
    bool wrongHints = false;
    if (auto text = ReadText(prefs, HintsKey, wrongHints)) {
        if (*text == "False")
            table.hints = false;
        else if (*text != "True")
            fixes.push_back(std::string(HintsKey) + " is not True or False: hints on");
    }
    if (wrongHints) fixes.push_back(std::string(HintsKey) + " is not a text: hints on");

    if (!fixes.empty()) {
        std::string line = "Table: stored settings mended: ";
        for (size_t i = 0; i < fixes.size(); ++i) line += (i ? "; " : "") + fixes[i];
        engine::Log::Warning(line);
    }
    return table;
}

void TablePrefs::Write(engine::Prefs& prefs, const Table& table) {
    prefs.SetInt(SeatsKey, static_cast<int32_t>(table.seats.size()));
    for (size_t i = 0; i < Table::MaxSeats; ++i) {
        const char* fields[] = {"Color", "Player", "Level", "Name", "Avatar"};
        if (i >= table.seats.size()) {
            // Seats beyond the count lose all their keys, so nothing of an earlier, larger table
            // stays behind.
            for (const char* f : fields) prefs.DeleteKey(SeatKey(i, f));
            continue;
        }
        const Seat& s = table.seats[i];
        prefs.SetString(SeatKey(i, "Color"), std::string(ColorName(s.color)));
        prefs.SetString(SeatKey(i, "Player"), s.player == SeatPlayer::Person ? "Person" : "Computer");
        prefs.SetString(SeatKey(i, "Level"), std::string(LevelName(s.level)));
        prefs.SetString(SeatKey(i, "Name"), s.name);
        // A negative avatar means the seat's own and is stored as an absent key, because Read
        // would report a stored negative number as a mistake.
        if (s.avatar >= 0)
            prefs.SetInt(SeatKey(i, "Avatar"), s.avatar);
        else
            prefs.DeleteKey(SeatKey(i, "Avatar"));
    }
    prefs.SetString(RulesKey, table.rules.ToText());
    prefs.SetString(UndoKey, table.allowUndo ? "True" : "False");
    prefs.SetString(HintsKey, table.hints ? "True" : "False");
}

}  // namespace match
