/*
 * Checks how a table is stored in preferences and read back, including what happens to older and
 * damaged entries. Each test fills a Prefs in a temporary folder, through TablePrefs::Write or
 * with raw keys, then compares the table that Read returns and the number of warnings. Sound and
 * older data must read silently, while damaged data gives one warning and a table that Mend leaves
 * alone. Stored keys number the seats from 1, but SeatKey and the seats vector count from 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "match/setup/TablePrefs.hpp"
#include "support/TestEngine.hpp"

using match::ColorEnum;
using match::Level;
using match::SeatPlayer;
using match::Table;
using match::TablePrefs;

namespace {

// The comparison adds 1 or 0 for each line, so lines of other levels do not disturb the count.
size_t Warnings(const engine::LogCapture& log) {
    size_t n = 0;
    for (const auto& l : log.Lines()) n += l.level == engine::LogLevel::Warning;
    return n;
}

TEST(TablePrefsTest, AFolderWithoutTableKeysReadsTheSeedSilently) {
    testing_support::TempDir dir;
    engine::Prefs prefs(dir.Path());
    // An unrelated key makes the preferences non-empty, so it is the absence of table keys that
    // leads to the seed, not the absence of data.
    prefs.SetInt("GoldKey", 1234);
    engine::LogCapture log;
    EXPECT_EQ(TablePrefs::Read(prefs), Table::Seed());
    EXPECT_EQ(Warnings(log), 0u);
}

TEST(TablePrefsTest, ATableWrittenIsReadBackFromTheFileByANewStore) {
    testing_support::TempDir dir;
    // The values differ from seat to seat, so a mix-up between seats would show. The ë in the name
    // also checks that text beyond ASCII survives the file.
    Table t = Table::WithSeats(3);
    t.seats[0].name = "Zoë Lu";
    t.seats[0].avatar = 6;
    t.seats[1].player = SeatPlayer::Computer;
    t.seats[1].level = Level::Expert;
    t.seats[2].player = SeatPlayer::Computer;
    t.seats[2].level = Level::Easy;
    t.rules = t.rules.With(match::model::RuleOption::LeaveOnOne);
    t.hints = false;
    {
        // This block ends the first Prefs before the second one opens the folder, so the values
        // compared below come from the saved file and not from memory.
        engine::Prefs prefs(dir.Path());
        // The seed has four seats, so this first write creates the fourth seat's keys that the
        // next write must remove.
        TablePrefs::Write(prefs, Table::Seed());
        TablePrefs::Write(prefs, t);  // a smaller table leaves no fourth seat behind
        ASSERT_TRUE(prefs.Save());
    }
    engine::Prefs again(dir.Path());
    // Index 3 is the fourth seat, stored as TableSeat4Color.
    EXPECT_FALSE(again.HasKey(TablePrefs::SeatKey(3, "Color")));
    engine::LogCapture log;
    EXPECT_EQ(TablePrefs::Read(again), t);
    EXPECT_EQ(Warnings(log), 0u);
}

// A file written before names were typed and avatars chosen: its seats and names read as they were, each seat
// with its colour's avatar, without a warning.
TEST(TablePrefsTest, AnOlderFileWithoutAvatarsReadsAsItWasWritten) {
    testing_support::TempDir dir;
    {
        engine::Prefs prefs(dir.Path());
        // The keys are spelled out here instead of built with SeatKey, so the test also holds the
        // stored spelling in place. Blue and Green sit opposite, so nothing needs mending, and the
        // missing TableHints key must pass without a warning too.
        prefs.SetInt("TableSeats", 2);
        prefs.SetString("TableSeat1Color", "Blue");
        prefs.SetString("TableSeat1Player", "Person");
        prefs.SetString("TableSeat1Level", "Normal");
        prefs.SetString("TableSeat1Name", "Cleo");
        prefs.SetString("TableSeat2Color", "Green");
        prefs.SetString("TableSeat2Player", "Computer");
        prefs.SetString("TableSeat2Level", "Hard");
        prefs.SetString("TableSeat2Name", "");
        prefs.SetString("TableRules", "");
        ASSERT_TRUE(prefs.Save());
    }
    engine::Prefs prefs(dir.Path());
    engine::LogCapture log;
    const Table t = TablePrefs::Read(prefs);
    EXPECT_EQ(Warnings(log), 0u);
    ASSERT_EQ(t.seats.size(), 2u);
    EXPECT_EQ(t.SeatName(0), "Cleo");
    EXPECT_EQ(t.SeatName(1), "Green · Hard");
    // The value -1 means that no avatar was chosen. AvatarOf works out the colour's avatar when
    // asked and the seat keeps -1, so a later write does not turn the fallback into a choice.
    EXPECT_EQ(t.seats[0].avatar, -1);
    EXPECT_EQ(t.AvatarOf(0), static_cast<int>(ColorEnum::Blue));
    // Written again, the seat that never chose keeps no avatar key.
    TablePrefs::Write(prefs, t);
    EXPECT_FALSE(prefs.HasKey(TablePrefs::SeatKey(0, "Avatar")));
}

TEST(TablePrefsTest, BadStoredValuesReadAsTheNearestSoundTableWithOneWarning) {
    // Most stores write a sound table first and then damage it, so the warning can only come from
    // the damage. The check then looks at what Read made of it.
    struct Case {
        const char* name;
        std::function<void(engine::Prefs&)> store;
        std::function<void(const Table&)> check;
    };
    // A seat count outside 2 to 4 goes to the nearer end: 7 gives the four seats of the seed and
    // -3 gives two. A count stored as text has no nearer end and gives the seed.
    const std::vector<Case> cases = {
        {"seat count 7", [](engine::Prefs& p) { p.SetInt("TableSeats", 7); },
         [](const Table& t) { EXPECT_EQ(t, Table::Seed()); }},
        {"seat count -3", [](engine::Prefs& p) { p.SetInt("TableSeats", -3); },
         [](const Table& t) { EXPECT_EQ(t, Table::WithSeats(2)); }},
        {"seat count as text", [](engine::Prefs& p) { p.SetString("TableSeats", "two"); },
         [](const Table& t) { EXPECT_EQ(t, Table::Seed()); }},
        {"level Master",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             p.SetString("TableSeat2Player", "Computer");
             // An unknown level falls back to Normal without changing who plays the seat.
             p.SetString("TableSeat2Level", "Master");
         },
         [](const Table& t) {
             EXPECT_EQ(t.seats[1].player, SeatPlayer::Computer);
             EXPECT_EQ(t.seats[1].level, Level::Normal);
         }},
        {"an avatar past the set",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             p.SetInt("TableSeat2Avatar", 8);
         },
         [](const Table& t) {
             EXPECT_EQ(t.seats[1].avatar, -1);
             EXPECT_EQ(t.AvatarOf(1), static_cast<int>(ColorEnum::Red)) << "the colour's own";
         }},
        {"an avatar of the wrong type",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             p.SetString("TableSeat1Avatar", "Fox");
         },
         [](const Table& t) { EXPECT_EQ(t.seats[0].avatar, -1); }},
        {"a name of 10,000 characters",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             p.SetString("TableSeat1Name", std::string(10000, 'z'));
         },
         [](const Table& t) { EXPECT_EQ(t.seats[0].name, std::string(Table::MaxNameLength, 'z')); }},
        {"a colour twice",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::Seed());
             // The seed's third seat was Red. With Yellow taken by the first seat, Blue by the
             // second and Green by the fourth, Red is the only free colour, so the seat gets it
             // back.
             p.SetString("TableSeat3Color", "Yellow");
         },
         [](const Table& t) {
             EXPECT_EQ(t.seats.size(), 4u);
             EXPECT_EQ(t.SeatOf(ColorEnum::Red), 2u);
         }},
        {"a colour of the wrong type and a player nobody knows",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             // The number 3 is not taken as a colour's index. The seat gets Red, which sits
             // opposite Yellow. Two keys are damaged here, yet one warning is expected, so Read
             // must report its findings together.
             p.SetInt("TableSeat2Color", 3);
             p.SetString("TableSeat1Player", "Robot");
         },
         [](const Table& t) {
             EXPECT_EQ(t.seats[1].color, ColorEnum::Red);
             EXPECT_EQ(t.seats[0].player, SeatPlayer::Person);
         }},
        {"a rule nobody knows beside one that is known",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             // The unknown rule is dropped by itself; the known one beside it must survive.
             p.SetString("TableRules", "wild-sevens,exact-finish");
         },
         [](const Table& t) { EXPECT_EQ(t.rules.ToText(), "exact-finish"); }},
        {"a hints switch that is neither True nor False",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             p.SetString("TableHints", "Sometimes");
         },
         [](const Table& t) { EXPECT_TRUE(t.hints); }},
        {"a hints switch of the wrong type",
         [](engine::Prefs& p) {
             TablePrefs::Write(p, Table::WithSeats(2));
             // A 0 is not read as False, because the switch is stored as text. As with an unknown
             // word, hints stay on.
             p.SetInt("TableHints", 0);
         },
         [](const Table& t) { EXPECT_TRUE(t.hints); }},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the keys of one from reaching the next.
        testing_support::TempDir dir;
        engine::Prefs prefs(dir.Path());
        c.store(prefs);
        // Capturing begins after the store step, so only warnings from Read are counted.
        engine::LogCapture log;
        const Table t = TablePrefs::Read(prefs);
        SCOPED_TRACE(c.name);
        c.check(t);
        EXPECT_EQ(Warnings(log), 1u);
        // Mend changes the table it is called on, so it gets a copy. An empty result means that it
        // found nothing to put right.
        Table mended = t;
        EXPECT_TRUE(mended.Mend().empty());
    }
}

}  // namespace
