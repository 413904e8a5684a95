/*
 * Keeps matches, wins and best times by player name, stored as one JSON text in the preferences.
 * Read parses that text, Count updates the records in memory, and Write stores them, so a count
 * that is not followed by Write is lost. clock_ counts matches, not time; it marks when each name
 * last played and so decides who is dropped when there are too many.
 */
#include "match/PlayerRecords.hpp"

#include <algorithm>
#include <optional>

#include "engine/base/Log.hpp"
#include "engine/data/JsonObject.hpp"
#include "engine/data/Prefs.hpp"

namespace match {
namespace {

// A missing or non-integer value reads as 0, as does a negative one, and 3000000000 is held at
// INT32_MAX instead of wrapping.
int32_t Count32(const nlohmann::json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<int64_t>();
    return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// "easy", "normal", "hard", "expert": the key of the wins over a level.
std::string LevelKey(size_t level) {
    // These names are keys in the stored text, so renaming a level would leave the wins saved
    // under its old name unread.
    return PolicyName(static_cast<Level>(level));
}

}  // namespace

PlayerRecords PlayerRecords::FromText(std::string_view text, bool* damaged) {
    PlayerRecords out;
    nlohmann::json root;
    const engine::JsonObjectRead read = engine::ReadJsonObject(text, root);
    if (damaged) *damaged = read == engine::JsonObjectRead::NotJson || read == engine::JsonObjectRead::NotObject;
    if (read != engine::JsonObjectRead::Ok) return out;
    for (const auto& [name, o] : root.items()) {
        // The size is in bytes: four, the most UTF-8 uses for one character, are allowed for each
        // unit of MaxNameLength.
        if (!o.is_object() || name.empty() || name.size() > Table::MaxNameLength * 4) continue;
        Record r;
        r.matches = Count32(o, "matches");
        for (size_t l = 0; l < r.winsOver.size(); ++l) r.winsOver[l] = Count32(o, LevelKey(l).c_str());
        r.winsOverPeople = Count32(o, "people");
        if (const auto best = o.find("best"); best != o.end() && best->is_number() && best->get<double>() > 0)
            r.bestSeconds = best->get<double>();
        r.lastPlayed = Count32(o, "seen");
        // The clock resumes from the highest stored mark, so the order of play carries on across
        // restarts.
        out.clock_ = std::max(out.clock_, r.lastPlayed);
        out.records_[name] = r;
    }
    return out;
}

std::string PlayerRecords::ToText() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [name, r] : records_) {
        nlohmann::json o = {{"matches", r.matches}, {"people", r.winsOverPeople}, {"seen", r.lastPlayed}};
        for (size_t l = 0; l < r.winsOver.size(); ++l) o[LevelKey(l)] = r.winsOver[l];
        if (r.bestSeconds > 0) o["best"] = r.bestSeconds;
        root[name] = o;
    }
    // Names are typed by people: invalid text is replaced rather than thrown over.
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PlayerRecords PlayerRecords::Read(const engine::Prefs& prefs) {
    bool damaged = false;
    PlayerRecords r = FromText(prefs.GetString(PrefKey, ""), &damaged);
    if (damaged) engine::Log::Warning("PlayerRecords: the stored records are damaged; they start afresh");
    return r;
}

void PlayerRecords::Write(engine::Prefs& prefs) const {
    prefs.SetString(PrefKey, ToText());
}

void PlayerRecords::Count(const Table& table, size_t winnerSeat, double seconds) {
    // A win is credited once, against the highest computer level at the table: beating a normal
    // and a hard computer adds one win over hard. With no computer seated it counts as a win over
    // people.
    std::optional<Level> strongest;
    for (const Seat& s : table.seats)
        if (s.player == SeatPlayer::Computer && (!strongest || s.level > *strongest)) strongest = s.level;
    ++clock_;
    for (size_t i = 0; i < table.seats.size(); ++i) {
        if (table.seats[i].player != SeatPlayer::Person) continue;
        Record& r = records_[table.SeatName(i)];
        ++r.matches;
        r.lastPlayed = clock_;
        if (i != winnerSeat) continue;
        if (strongest)
            ++r.winsOver[static_cast<size_t>(*strongest)];
        else
            ++r.winsOverPeople;
        // 0 means no time yet and has to be tested apart, since no positive time is below it.
        if (seconds > 0 && (r.bestSeconds == 0 || seconds < r.bestSeconds)) r.bestSeconds = seconds;
    }
    // A loop and not a single removal, because FromText does not limit how many names it loads.
    while (records_.size() > MaxNames) {
        const auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
            return a.second.lastPlayed < b.second.lastPlayed;
        });
        records_.erase(oldest);
    }
}

const PlayerRecords::Record* PlayerRecords::Find(const std::string& name) const {
    const auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second;
}

}  // namespace match
