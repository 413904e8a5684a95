/*
 * Checks the tally of matches, wins and best times kept under each person's name. Tables are
 * parsed from option text, given names and passed to Count with the winning seat and the match
 * length in seconds. The tally also goes through ToText and FromText, which must give back equal
 * records, tolerate single bad entries and preserve the order in which old names are dropped.
 */
#include "match/PlayerRecords.hpp"

#include <gtest/gtest.h>

#include "engine/data/Prefs.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::PlayerRecords;

// Builds a table from option text and lays `names` over its seats in order. A shorter list leaves
// the later seats with the names the parser gave them; surplus names are ignored.
match::Table TableOf(const char* text, std::vector<std::string> names = {}) {
    auto parsed = match::TableOption::Parse(text);
    EXPECT_TRUE(parsed.table) << parsed.error;
    match::Table t = *parsed.table;
    for (size_t i = 0; i < names.size() && i < t.seats.size(); ++i) t.seats[i].name = names[i];
    return t;
}

// Each person at the table has the match counted under their name; the winner's win goes under the strongest
// computer at the table, or under people when there is none; the quickest win stays.
TEST(PlayerRecordsTest, EveryPersonCountsTheMatchAndTheWinnerTheWinByTheStrongestComputer) {
    PlayerRecords r;
    // The winner is a position in the seat list, not a colour: at a table of yellow and red, 1 is
    // red.
    r.Count(TableOf("yellow=person,blue=easy,red=hard", {"Ada"}), 0, 300);
    r.Count(TableOf("yellow=person,red=normal", {"Ada"}), 0, 200);
    r.Count(TableOf("yellow=person,blue=hard,red=expert", {"Ada"}), 0, 500);
    r.Count(TableOf("yellow=person,red=normal", {"Ada"}), 1, 100);  // the computer won
    r.Count(TableOf("yellow=person,red=person", {"Ada", "Ben"}), 1, 90);
    const PlayerRecords::Record* ada = r.Find("Ada");
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->matches, 5);
    // The first match has an easy and a hard computer and adds a win for hard alone, so the easy
    // entry stays 0.
    EXPECT_EQ(ada->winsOver, (std::array<int32_t, match::LevelCount>{0, 1, 1, 1}));
    EXPECT_EQ(ada->winsOverPeople, 0);
    EXPECT_EQ(ada->Wins(), 3);
    // Of the wins at 300, 200 and 500 seconds the shortest stays; the 100 belongs to a loss and
    // the 90 to Ben's win.
    EXPECT_EQ(ada->bestSeconds, 200) << "a lost match is no finish time";
    const PlayerRecords::Record* ben = r.Find("Ben");
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(ben->matches, 1);
    EXPECT_EQ(ben->winsOverPeople, 1);
    EXPECT_EQ(ben->bestSeconds, 90);
    EXPECT_EQ(r.Find("Red · Normal"), nullptr) << "computers keep no record";
    EXPECT_GT(ben->lastPlayed, ada->lastPlayed - 1);
}

TEST(PlayerRecordsTest, TheTextKeepsEveryRecordAndBadTextLosesNothingElse) {
    PlayerRecords r;
    // A name beyond ASCII and a fraction of a second must both come back unchanged.
    r.Count(TableOf("yellow=person,red=hard", {"Zoë"}), 0, 412.5);
    r.Count(TableOf("yellow=person,red=person", {"Ada", "Ben"}), 1, 50);
    EXPECT_EQ(PlayerRecords::FromText(r.ToText()).All(), r.All());

    struct Case {
        const char* what;
        const char* text;
        bool damaged;
        size_t names;
    } cases[] = {
        {"absent, as in a file from before", "", false, 0},
        {"cut short", "{\"Ada\": {\"matches\": 3", true, 0},
        {"not an object", "[1, 2]", true, 0},
        {"a record that is not an object is left out", "{\"Ada\": 5, \"Ben\": {\"matches\": 2}}", false, 1},
        {"negative and wrong-typed counts read as 0", "{\"Ada\": {\"matches\": -4, \"hard\": \"many\"}}", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool damaged = false;
        // The flag reports text that is unusable as a whole. A bad entry inside a readable object
        // costs only that entry or count, and the flag stays false.
        const PlayerRecords read = PlayerRecords::FromText(c.text, &damaged);
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(read.All().size(), c.names);
        for (const auto& [name, rec] : read.All()) {
            EXPECT_GE(rec.matches, 0);
            EXPECT_GE(rec.winsOver[2], 0);
        }
    }
}

TEST(PlayerRecordsTest, OnlyTheNewestNamesAreKept) {
    PlayerRecords r;
    // The computer on seat 1 wins each match, as a loss is enough to make a record. With five
    // names too many, P0 to P4 drop out and P5 is the oldest left.
    for (size_t i = 0; i < PlayerRecords::MaxNames + 5; ++i)
        r.Count(TableOf("yellow=person,red=easy", {"P" + std::to_string(i)}), 1, 60);
    EXPECT_EQ(r.All().size(), PlayerRecords::MaxNames);
    EXPECT_EQ(r.Find("P0"), nullptr);
    EXPECT_NE(r.Find("P" + std::to_string(PlayerRecords::MaxNames + 4)), nullptr);
    // The order survives the text: the next name drops the oldest still kept.
    PlayerRecords again = PlayerRecords::FromText(r.ToText());
    again.Count(TableOf("yellow=person,red=easy", {"New"}), 1, 60);
    EXPECT_EQ(again.Find("P5"), nullptr);
    EXPECT_NE(again.Find("P6"), nullptr);
}

}  // namespace
