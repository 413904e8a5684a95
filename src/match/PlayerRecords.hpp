#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "match/setup/Table.hpp"

namespace engine {
class Prefs;
}

namespace match {

// Each person's record, by the name they play under: matches played to the end, wins by the strongest
// computer at the table (or against people only), and the quickest win. Kept in the preferences as one JSON
// text ("PlayerRecords"), so a preference file from before it loads as it always did.
class PlayerRecords {
public:
    static constexpr const char* PrefKey = "PlayerRecords";
    static constexpr size_t MaxNames = 64;  // the oldest names beyond it are not kept

    struct Record {
        int32_t matches = 0;
        std::array<int32_t, LevelCount> winsOver{};  // by Level: the strongest computer beaten
        int32_t winsOverPeople = 0;                  // wins at a table of people only
        double bestSeconds = 0;                      // the quickest win; 0 before the first
        int64_t lastPlayed = 0;                      // the order names were last seen, to keep the newest
        int32_t Wins() const {
            int32_t n = winsOverPeople;
            for (int32_t w : winsOver) n += w;
            return n;
        }
        bool operator==(const Record&) const = default;
    };

    // The stored records; damaged or missing text reads as none (and says so in the log when damaged).
    static PlayerRecords Read(const engine::Prefs& prefs);
    void Write(engine::Prefs& prefs) const;
    static PlayerRecords FromText(std::string_view text, bool* damaged = nullptr);
    std::string ToText() const;

    // A match at `table` has ended and `winnerSeat` won it, `seconds` of play long: every person's record
    // counts it.
    void Count(const Table& table, size_t winnerSeat, double seconds);

    const std::map<std::string, Record>& All() const { return records_; }
    const Record* Find(const std::string& name) const;

private:
    std::map<std::string, Record> records_;
    int64_t clock_ = 0;
};

}  // namespace match
