/*
 * Feeds BoardCheck hand-made JSON dumps of a match, and Soak its command lines and log lines, with
 * no game running. Board() gives a position in which everything holds and Put() moves single
 * pieces in it, so a test starts from a good board, breaks it and reads the list of problems.
 * Problems also takes whether the board is settled, because the rule against two colours on an
 * ordinary cell waits until a move is over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BoardCheck.hpp"
#include "app/Soak.hpp"

using app::BoardCheck;
using nlohmann::json;

namespace {

// A dump as `dump` prints it: every piece in its yard, Yellow to roll.
json Board() {
    json d = {{"live", true}, {"gameState", "Start"}, {"seat", 0}, {"seatColor", "Yellow"}, {"canRollDice", true}};
    d["pieces"] = json::array();
    // The order of the colours fixes where a piece sits in the array: Put() relies on Yellow being
    // 0, Blue 1, Red 2 and Green 3, so Green's piece 2 is entry 4 * 3 + 2 = 14.
    for (const char* color : {"Yellow", "Blue", "Red", "Green"})
        for (int i = 0; i < 4; ++i)
            d["pieces"].push_back({{"color", color}, {"index", i}, {"name", std::string(color) + std::to_string(i)},
                                   {"step", 0}, {"cell", nullptr}, {"highlighted", false}});
    return d;
}

// pieces[4 * colour + index]
void Put(json& d, int color, int index, int step, json cell) {
    d["pieces"][static_cast<size_t>(4 * color + index)]["step"] = step;
    d["pieces"][static_cast<size_t>(4 * color + index)]["cell"] = cell;
}

TEST(BoardCheckTest, FindsEachBrokenInvariant) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        std::string mentions;  // empty: everything holds
    };
    const std::vector<Case> cases = {
        {"the opening board", [](json&) {}, ""},
        {"pieces out and home, in their own cells",
         [](json& d) {
             Put(d, 0, 0, 1, 1);    // Yellow leaves its yard onto its start cell
             // Ring cells count to 52 and wrap. Yellow's cell equals its step and Blue's is 13
             // further on: 39 + 13 = 52 wraps to 0, and in the cases below 44 + 13 = 57 gives 5
             // and 3 + 13 gives 16. Red is 26 further on, so its step 35 gives 61 - 52 = 9.
             Put(d, 1, 0, 39, 0);   // Blue wraps round the ring
             // In the home column and at the finish the cell number is the step itself, with no
             // shift by colour.
             Put(d, 2, 1, 53, 53);  // Red in its home column
             Put(d, 3, 2, 57, 57);  // Green finished
         },
         ""},
        {"two colours on one star cell", [](json& d) { Put(d, 0, 0, 9, 9), Put(d, 2, 0, 35, 9); }, ""},
        {"two of one colour on one cell", [](json& d) { Put(d, 0, 0, 5, 5), Put(d, 0, 1, 5, 5); }, ""},
        {"two colours on an ordinary cell", [](json& d) { Put(d, 0, 0, 5, 5), Put(d, 1, 0, 44, 5); }, "share"},
        {"a piece missing", [](json& d) { d["pieces"].erase(3); }, "15 pieces"},
        {"a step past the finish", [](json& d) { Put(d, 1, 1, 58, 58); }, "outside 0 to 57"},
        {"a piece in its yard on a cell", [](json& d) { Put(d, 2, 3, 0, 30); }, "yard"},
        {"a piece on the board without a cell", [](json& d) { Put(d, 3, 0, 12, nullptr); }, "none"},
        {"a cell that does not follow the step", [](json& d) { Put(d, 1, 0, 3, 3); }, "instead of 16"},
        {"two winners",
         [](json& d) {
             for (int i = 0; i < 4; ++i) Put(d, 0, i, 57, 57), Put(d, 1, i, 57, 57);
         },
         "2 colours"},
        {"a seat that is not at the table", [](json& d) { d["seat"] = 4; }, "not at the table"},
        {"the die waits but nobody plays", [](json& d) { d["seatColor"] = nullptr; }, "no seat"},
    };
    for (const Case& c : cases) {
        json d = Board();
        c.change(d);
        // Settled reads the same dump, so the cases leave canRollDice true to have the sharing
        // rule applied.
        const auto problems = BoardCheck::Problems(d, BoardCheck::Settled(d));
        if (c.mentions.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems.front());
        } else {
            ASSERT_FALSE(problems.empty()) << c.name;
            // Just the first problem is compared, so the expected text has to be the one reported
            // first when a change breaks several rules.
            EXPECT_NE(problems.front().find(c.mentions), std::string::npos) << c.name << ": " << problems.front();
        }
    }
}

// A table of two: only the seated colours' pieces are on the board, and one of them rolls.
TEST(BoardCheckTest, ATableOfTwoHasEightPiecesOfItsOwnColours) {
    json d = Board();
    d["seats"] = json::array({{{"color", "Yellow"}}, {{"color", "Red"}}});
    json eight = json::array();
    for (const auto& p : d["pieces"])
        if (p["color"] == "Yellow" || p["color"] == "Red") eight.push_back(p);
    // The original keeps all sixteen pieces for the contrast below: two seats of four pieces each
    // allow eight.
    json two = d;
    two["pieces"] = eight;
    EXPECT_TRUE(BoardCheck::Problems(two, true).empty());
    const auto sixteen = BoardCheck::Problems(d, true);
    ASSERT_FALSE(sixteen.empty());
    EXPECT_NE(sixteen.front().find("instead of 8"), std::string::npos) << sixteen.front();
    two["seatColor"] = "Blue";
    const auto blue = BoardCheck::Problems(two, true);
    ASSERT_FALSE(blue.empty());
    EXPECT_NE(blue.front().find("not at the table"), std::string::npos) << blue.front();
}

TEST(BoardCheckTest, AMoveUnderWayMayPassOverAnotherColour) {
    json d = Board();
    Put(d, 0, 0, 5, 5), Put(d, 1, 0, 44, 5);
    // With the die not ready the board counts as unsettled; the same position fails once the
    // caller says it is settled.
    d["canRollDice"] = false;
    EXPECT_FALSE(BoardCheck::Settled(d));
    EXPECT_TRUE(BoardCheck::Problems(d, false).empty());
    EXPECT_FALSE(BoardCheck::Problems(d, true).empty());
}

TEST(BoardCheckTest, NoMatchOrABoardBeingSetUpHasNothingToCheck) {
    EXPECT_TRUE(BoardCheck::Problems(json{{"scene", "Game"}}, true).empty());
    // An empty piece list means the board is still being set up, while a live dump with no list at
    // all is a problem.
    EXPECT_TRUE(BoardCheck::Problems(json{{"live", true}, {"pieces", json::array()}}, true).empty());
    EXPECT_FALSE(BoardCheck::Problems(json{{"live", true}}, true).empty()) << "a live match without its piece list";
    json won = Board();
    for (int i = 0; i < 4; ++i) Put(won, 2, i, 57, 57);
    EXPECT_TRUE(BoardCheck::Won(won));
    EXPECT_FALSE(BoardCheck::Won(Board()));
}

TEST(SoakTest, ReadsItsCommandLineAndRefusesBadValues) {
    const auto ok = app::Soak::Parse({"--matches", "20", "--jobs", "2", "--seed", "7", "--step", "0.5", "--keep"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->matches, 20u);
    EXPECT_EQ(ok.options->jobs, 2u);
    EXPECT_EQ(ok.options->firstSeed, 7u);
    EXPECT_DOUBLE_EQ(ok.options->step, 0.5);
    EXPECT_TRUE(ok.options->keep);
    // The first list spells out its type so that the braced range has an element type. The value
    // nan has its own case because it compares false with both ends of a range.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--matches", "0"}, {"--matches", "-3"}, {"--jobs", "many"}, {"--step", "5"},
          {"--step", "nan"}, {"--bogus", "1"}, {"--matches"}}) {
        const auto r = app::Soak::Parse(bad);
        EXPECT_FALSE(r.options) << bad.front();
        EXPECT_FALSE(r.error.empty()) << bad.front();
    }
    EXPECT_TRUE(app::Soak::Parse({"--help"}).help);
}

TEST(SoakTest, AnErrorOrWarningLineFailsARun) {
    // The sanitizer lines carry no bracketed log level, so they have to be recognised by their own
    // wording.
    for (const char* line : {"[error] Cannot load Prefabs/Views/GameView", "[warning] ResLoader: missing",
                             "x.cpp:12:3: runtime error: signed integer overflow", "==123==ERROR: AddressSanitizer",
                             "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior"})
        EXPECT_TRUE(app::Soak::Flagged(line)) << line;
    for (const char* line : {"ludo: note: the touch at Dice lands on 'Panel'", "soak: 3 runs", ""})
        EXPECT_FALSE(app::Soak::Flagged(line)) << line;
}

}  // namespace
