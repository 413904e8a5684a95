/*
 * Checks the rules of a table on plain values, without files: names, seat counts, mending, the
 * text option and avatars. A sound table has two to four seats, each colour once, in the turn
 * order Yellow, Blue, Red, Green, and two seats sit opposite each other. Mend brings a table to
 * that state and returns a list of its fixes, so other tests call it on a result and take an empty
 * list as proof of soundness. TableOption::Parse keeps to the same rules but refuses a bad table
 * with an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/setup/Table.hpp"
#include "match/setup/TableOption.hpp"

using match::ColorEnum;
using match::Level;
using match::Seat;
using match::SeatPlayer;
using match::Table;

namespace {

// With no name given, the seat is called by its colour, such as "Yellow".
Seat Person(ColorEnum c, std::string name = {}) {
    return Seat{c, SeatPlayer::Person, Level::Normal, std::move(name)};
}
// A computer has no typed name; it is called by colour and level, such as "Red · Normal".
Seat Computer(ColorEnum c, Level l = Level::Normal) {
    return Seat{c, SeatPlayer::Computer, l, {}};
}

// The colours come in seat order, so comparing the result checks the turn order as well as the
// choice of colours.
std::vector<ColorEnum> Colors(const Table& t) {
    std::vector<ColorEnum> out;
    for (const Seat& s : t.seats) out.push_back(s.color);
    return out;
}

TEST(TableTest, TheSeedIsFourPeopleInColourOrderAndTwoSeatsSitOpposite) {
    const Table seed = Table::Seed();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Colors(seed), (std::vector{ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green}));
    EXPECT_EQ(seed.People(), 4u);
    EXPECT_EQ(seed.Summary(), "4 players");
    // Opposite means two steps apart in the turn order: Yellow is at 0 and Red at 2.
    EXPECT_EQ(Colors(Table::WithSeats(2)), (std::vector{ColorEnum::Yellow, ColorEnum::Red}));
    EXPECT_EQ(Table::WithSeats(3).seats.size(), 3u);
}

TEST(TableTest, NamesSummariesAndWinnerLinesFollowWhoSits) {
    // Entry i of names and winners belongs to seat i; a winner line is what is shown if that seat
    // wins.
    struct Case {
        const char* name;
        std::vector<Seat> seats;
        std::vector<std::string> names;
        std::string summary;
        std::vector<std::string> winners;
    };
    // The number of people decides the wording. With exactly one person the texts say "You", even
    // where that person has a name: Mira's line is "You win!". With two people, "You" would be
    // unclear, so the seats are called by name.
    const std::vector<Case> cases = {
        {"four people",
         {Person(ColorEnum::Yellow), Person(ColorEnum::Blue), Person(ColorEnum::Red), Person(ColorEnum::Green)},
         {"Yellow", "Blue", "Red", "Green"},
         "4 players",
         {"Yellow wins!", "Blue wins!", "Red wins!", "Green wins!"}},
        {"one person against three",
         {Person(ColorEnum::Yellow), Computer(ColorEnum::Blue), Computer(ColorEnum::Red), Computer(ColorEnum::Green)},
         {"Yellow", "Blue · Normal", "Red · Normal", "Green · Normal"},
         "You vs 3 computers",
         {"You win!", "Blue · Normal wins!", "Red · Normal wins!", "Green · Normal wins!"}},
        {"two seats, a named person",
         {Person(ColorEnum::Yellow, "Mira"), Computer(ColorEnum::Red)},
         {"Mira", "Red · Normal"},
         "You vs 1 computer",
         {"You win!", "Red · Normal wins!"}},
        {"two people and a computer",
         {Computer(ColorEnum::Yellow), Person(ColorEnum::Blue), Person(ColorEnum::Red)},
         {"Yellow · Normal", "Blue", "Red"},
         "2 players vs 1 computer",
         {"Yellow · Normal wins!", "Blue wins!", "Red wins!"}},
        {"only computers",
         {Computer(ColorEnum::Blue, Level::Easy), Computer(ColorEnum::Green, Level::Hard)},
         {"Blue · Easy", "Green · Hard"},
         "2 computers play",
         {"Blue · Easy wins!", "Green · Hard wins!"}},
    };
    for (const Case& c : cases) {
        Table t;
        // The seats are set directly and not mended, so the texts are checked for exactly the
        // seats listed.
        t.seats = c.seats;
        std::vector<std::string> names, winners;
        for (size_t i = 0; i < t.seats.size(); ++i) {
            names.push_back(t.SeatName(i));
            winners.push_back(t.WinnerLine(i));
        }
        EXPECT_EQ(names, c.names) << c.name;
        for (size_t i = 0; i < t.seats.size(); ++i)
            EXPECT_EQ(t.CallName(i), t.SeatName(i))
                << c.name << ": the board and the table call seat " << i << " alike";
        EXPECT_EQ(t.Summary(), c.summary) << c.name;
        EXPECT_EQ(winners, c.winners) << c.name;
    }
}

// A seat added is a computer at the level given, on a free colour; the seats that stay keep colour, player and
// name; going down, computers leave first and two seats sit opposite.
TEST(TableTest, ChangingTheSeatCountKeepsWhoSitsWhere) {
    struct Case {
        const char* name;
        std::vector<Seat> seats;
        size_t count;
        std::vector<Seat> expected;
    };
    // Two to three: Yellow and Red stay, and the first free colour in turn order, Blue, goes
    // between them. Four to three: the computer on Red leaves although it is not the last seat.
    // Three to two: Blue's person is at position 1, so the remaining computer moves to position 3,
    // Green.
    const std::vector<Case> cases = {
        {"two to three",
         {Person(ColorEnum::Yellow), Computer(ColorEnum::Red)},
         3,
         {Person(ColorEnum::Yellow), Computer(ColorEnum::Blue, Level::Hard), Computer(ColorEnum::Red)}},
        {"two to four",
         {Person(ColorEnum::Blue, "Mira"), Computer(ColorEnum::Green, Level::Easy)},
         4,
         {Computer(ColorEnum::Yellow, Level::Hard), Person(ColorEnum::Blue, "Mira"),
          Computer(ColorEnum::Red, Level::Hard), Computer(ColorEnum::Green, Level::Easy)}},
        {"four to three: a computer leaves",
         {Person(ColorEnum::Yellow), Person(ColorEnum::Blue), Computer(ColorEnum::Red), Person(ColorEnum::Green)},
         3,
         {Person(ColorEnum::Yellow), Person(ColorEnum::Blue), Person(ColorEnum::Green)}},
        {"three to two: the person stays, the other sits opposite",
         {Computer(ColorEnum::Yellow), Person(ColorEnum::Blue), Computer(ColorEnum::Red)},
         2,
         {Person(ColorEnum::Blue), Computer(ColorEnum::Green)}},
    };
    for (const Case& c : cases) {
        Table t;
        t.seats = c.seats;
        // Hard is meant for added seats only. No seat in the starting tables has that level, so a
        // seat that stays and wrongly takes it over would show.
        const Table next = t.WithSeatCount(c.count, Level::Hard);
        Table want;
        want.seats = c.expected;
        EXPECT_EQ(next.seats, want.seats) << c.name;
        // Mend works in place and next is const, so a copy is mended.
        EXPECT_TRUE(Table(next).Mend().empty()) << c.name;
    }
}

TEST(TableTest, MendTurnsAnyTableIntoASoundOne) {
    // The number of fixes is the number of entries Mend returns, not the number of seats it
    // touched.
    struct Case {
        const char* name;
        std::vector<Seat> seats;
        std::vector<ColorEnum> colors;
        size_t fixes;
    };
    // Some counts are not obvious. Sorting into turn order is not a fix and gives 0. An empty
    // table gains two seats but reports 1. Of five seats the last goes, and its repeated Blue is
    // not reported a second time. For Blue and Red side by side, the first keeps its colour and
    // the second moves opposite, to Green.
    const std::vector<Case> cases = {
        {"sound", {Person(ColorEnum::Yellow), Person(ColorEnum::Red)}, {ColorEnum::Yellow, ColorEnum::Red}, 0},
        {"a colour twice",
         {Person(ColorEnum::Yellow), Person(ColorEnum::Yellow), Person(ColorEnum::Red)},
         {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red},
         1},
        {"two seats side by side",
         {Person(ColorEnum::Blue), Person(ColorEnum::Red)},
         {ColorEnum::Blue, ColorEnum::Green},
         1},
        {"out of turn order",
         {Person(ColorEnum::Green), Person(ColorEnum::Yellow), Person(ColorEnum::Blue)},
         {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Green},
         0},
        {"one seat", {Person(ColorEnum::Red)}, {ColorEnum::Yellow, ColorEnum::Red}, 1},
        {"no seats", {}, {ColorEnum::Yellow, ColorEnum::Red}, 1},
        {"five seats",
         {Person(ColorEnum::Yellow), Person(ColorEnum::Blue), Person(ColorEnum::Red), Person(ColorEnum::Green),
          Person(ColorEnum::Blue)},
         {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green},
         1},
    };
    for (const Case& c : cases) {
        Table t;
        t.seats = c.seats;
        // This first call does the mending, so it must come before the colours are read. The
        // second call below shows that mending a mended table changes nothing more.
        EXPECT_EQ(t.Mend().size(), c.fixes) << c.name;
        EXPECT_EQ(Colors(t), c.colors) << c.name;
        EXPECT_TRUE(t.Mend().empty()) << c.name << ": a mended table is sound";
    }
}

TEST(TableTest, NamesAreCutToTheirLabelWithoutSplittingACharacter) {
    EXPECT_EQ(Table::CutName(std::string(10000, 'x')), std::string(Table::MaxNameLength, 'x'));
    // Sixteen two-byte letters fit whole; the seventeenth goes.
    std::string umlauts;
    // Each letter is two bytes, so 17 letters make 34 bytes. The expected 32 bytes end just after
    // a complete letter.
    for (int i = 0; i < 17; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(Table::CutName(umlauts), umlauts.substr(0, 32));
    // Spaces at the ends go, and so do the newline and tab, without a space in their place: "Ana"
    // and "Lu" join up.
    EXPECT_EQ(Table::CutName("  Ana\n\tLu  "), "AnaLu");
    EXPECT_EQ(Table::CutName("   "), "");
    // Nothing that turns the text around it or hides in it, and no broken byte.
    EXPECT_EQ(Table::CutName("Zo\u202eë\u2066\u200b x\xff\xc3"), "Zoë x");
    Table t;
    t.seats = {Person(ColorEnum::Yellow, std::string(500, 'n')), Person(ColorEnum::Red)};
    // Mend applies the same cut to names stored in seats, and counts it as a fix.
    EXPECT_EQ(t.Mend().size(), 1u);
    EXPECT_EQ(t.seats[0].name.size(), Table::MaxNameLength);
}

TEST(TableOptionTest, ReadsSeatsByColourInTurnOrder) {
    // The text names Red first and writes Yellow with a capital; the seats must still come out in
    // turn order, and Describe gives lower case.
    const auto r = match::TableOption::Parse("red=hard,Yellow=person");
    ASSERT_TRUE(r.table) << r.error;
    ASSERT_EQ(r.table->seats.size(), 2u);
    EXPECT_EQ(r.table->seats[0], Person(ColorEnum::Yellow));
    EXPECT_EQ(r.table->seats[1], Computer(ColorEnum::Red, Level::Hard));
    EXPECT_EQ(r.table->Describe(), "yellow=person,red=hard");

    // A level as the player means a computer at that level, and the plain word computer means
    // Normal. Describe writes the level, so its text can be parsed again into an equal table.
    const auto all = match::TableOption::Parse("yellow=easy,blue=Expert,red=computer,green=HARD");
    ASSERT_TRUE(all.table) << all.error;
    EXPECT_EQ(all.table->Describe(), "yellow=easy,blue=expert,red=normal,green=hard");
    EXPECT_EQ(match::TableOption::Parse(all.table->Describe()).table, all.table);
}

TEST(TableOptionTest, ABadValueIsRefusedNamingThePart) {
    struct Case {
        const char* text;
        const char* says;
    };
    // A table that Mend would put right is refused here: for yellow and blue the error asks for
    // opposite seats and no seat is moved. An empty part between two commas is an error too, not
    // skipped.
    const Case cases[] = {
        {"", "is not colour=player"},
        {"yellow=person", "at least 2 seats"},
        {"yellow=person,purple=hard", "\"purple\""},
        {"yellow=person,red=master", "\"master\""},
        {"yellow=person,yellow=hard", "two seats"},
        {"yellow=person,blue=hard", "opposite"},
        {"yellow=person,,red=hard", "is not colour=player"},
        {"yellow=person,red", "\"red\""},
    };
    for (const Case& c : cases) {
        const auto r = match::TableOption::Parse(c.text);
        EXPECT_FALSE(r.table) << c.text;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
    }
    // The colour alone is 5000 characters long, so an error under 80 shows that the quoted part is
    // shortened.
    const auto junk = match::TableOption::Parse(std::string(5000, 'q') + "=person,red=hard");
    EXPECT_LT(junk.error.size(), 80u) << "long junk is not echoed whole";
}

}  // namespace

namespace {

TEST(TableAvatarTest, ASeatShowsItsChoiceElseItsColoursAndAContinuedMatchKeepsThem) {
    Table chosen;
    chosen.seats = {Person(ColorEnum::Yellow, "Ana"), Person(ColorEnum::Blue, "Ben"), Computer(ColorEnum::Red),
                    Person(ColorEnum::Green)};
    chosen.seats[0].avatar = 5;
    chosen.seats[1].avatar = 7;
    chosen.seats[2].avatar = 4;
    chosen.seats[3].avatar = 99;  // out of the set: as none
    EXPECT_EQ(chosen.AvatarOf(0), 5);
    EXPECT_EQ(chosen.AvatarOf(3), static_cast<int>(ColorEnum::Green));
    // There are only four seats, so index 9 must be answered with 0 and not read past the end.
    EXPECT_EQ(chosen.AvatarOf(9), 0);

    // The record's table: the same seats without avatars; Blue's person has since been renamed in the setup.
    Table recorded;
    recorded.seats = {Person(ColorEnum::Yellow, "Ana"), Person(ColorEnum::Blue, "Bo"), Computer(ColorEnum::Red),
                      Person(ColorEnum::Green)};
    // Avatars pass between seats that have the same colour and the same name. Ana on Yellow takes
    // 5, while "Bo" and "Ben" on Blue differ, so 7 is not taken over.
    recorded.TakeAvatarsFrom(chosen);
    EXPECT_EQ(recorded.AvatarOf(0), 5) << "the same person at the same colour";
    EXPECT_EQ(recorded.AvatarOf(1), static_cast<int>(ColorEnum::Blue)) << "another name: not theirs";
    // The field is checked directly here because the question is what was copied, not what the
    // seat shows.
    EXPECT_EQ(recorded.seats[2].avatar, 4) << "kept, though a computer shows none";
    EXPECT_EQ(recorded.AvatarOf(3), static_cast<int>(ColorEnum::Green));
}

}  // namespace
