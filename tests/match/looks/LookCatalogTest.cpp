/*
 * Checks the catalogue of board and dice looks, both the shipped one and ones parsed from small
 * JSON documents. Board and Dice build entries that read correctly, and the table of cases spoils
 * one field at a time or changes the list around them. After parsing, a case compares how many
 * looks of each kind remain and whether a problem was reported. Whatever the input, the first look
 * of each kind has to cost nothing.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "match/looks/LookCatalog.hpp"
#include "support/TestEngine.hpp"

namespace {

using match::LookCatalog;
using match::LookKind;
using nlohmann::json;

// A complete entry in which only the id, the name and the price vary, so a case that alters one
// field fails for that field alone.
json Board(const std::string& id, int price) {
    return {{"id", id},           {"name", id},         {"price", price},
            {"table", "#10394B"}, {"frame", "#F4EBDD"}, {"border", "#3E2C23"},
            {"lines", "#3E2C23"}, {"cell", "#FFFFFF"},  {"cellShape", "Rect"},
            {"cellRadius", 0},    {"star", "#90A4AE"},  {"yard", "#FFFFFF"}};
}

json Dice(const std::string& id, int price) {
    return {{"id", id},         {"name", id},           {"price", price}, {"face", "#FFFFFF"}, {"edge", "#D5DEE3"},
            {"pip", "#263238"}, {"pipShape", "Circle"}, {"pipSize", 12},  {"pipRadius", 0}};
}

// What the game sells: at least three of each kind, the first the free look the board is drawn with.
TEST(LookCatalogTest, TheShippedLooksOfferThreeOfEachWithTheBoardsOwnFirstAndFree) {
    testing_support::TestEngine t;
    const LookCatalog& c = LookCatalog::Get();
    const LookCatalog builtIn = LookCatalog::BuiltIn();
    for (LookKind kind : {LookKind::Board, LookKind::Dice}) {
        // Asserted rather than expected, because the lookups below index into these lists.
        ASSERT_GE(c.Count(kind), 3u);
        EXPECT_EQ(c.PriceAt(kind, 0), 0);
        EXPECT_EQ(c.IdAt(kind, 0), builtIn.IdAt(kind, 0));
        // Starts at 1: the look at 0 is the free one, and those after it must have a price.
        for (size_t i = 1; i < c.Count(kind); ++i) EXPECT_GT(c.PriceAt(kind, i), 0) << c.IdAt(kind, i);
    }
    // The references point into the two catalogues, so builtIn has to stay a named local for as
    // long as they are used.
    const match::BoardTheme &shipped = c.Boards()[0], &own = builtIn.Boards()[0];
    EXPECT_EQ(shipped.table, own.table);
    EXPECT_EQ(shipped.cell, own.cell);
    EXPECT_EQ(shipped.lines, own.lines);
    EXPECT_EQ(c.Dice()[0].pip, builtIn.Dice()[0].pip);
}

// A look that does not read is left out with a word about it; the others stay; a list without a free first look
// gets the board's own in front.
TEST(LookCatalogTest, ALookThatDoesNotReadIsLeftOutAndTheFirstStaysFree) {
    struct Case {
        const char* name;
        json file;
        // Looks left after parsing, counting a free one put in front: a single "b" at price 5
        // gives 2. Where "classic" itself is listed at 9 beside "b" the count is also 2, not 3, so
        // the built-in look does not appear twice.
        size_t boards, dice;
        // Adding the free look in front is not a problem, while a dropped entry or a document
        // without lists is.
        bool problem;
    } cases[] = {
        {"sound",
         {{"boards", {Board("classic", 0), Board("b", 5)}}, {"dice", {Dice("classic", 0), Dice("d", 5)}}},
         2,
         2,
         false},
        {"a bad colour",
         {{"boards",
           {Board("classic", 0),
            [] {
                json b = Board("b", 5);
                // Five hex digits, one short of the six that the sound entries use.
                b["cell"] = "#12345";
                return b;
            }()}},
          {"dice", {Dice("classic", 0)}}},
         1,
         1,
         true},
        {"a shape not drawn",
         {{"boards", {Board("classic", 0)}},
          {"dice",
           {Dice("classic", 0),
            [] {
                json d = Dice("d", 5);
                d["pipShape"] = "Blob";
                return d;
            }()}}},
         1,
         1,
         true},
        {"a negative price",
         {{"boards", {Board("classic", 0), Board("b", -1)}}, {"dice", {Dice("classic", 0)}}},
         1,
         1,
         true},
        {"a price as text",
         {{"boards",
           {Board("classic", 0),
            [] {
                json b = Board("b", 5);
                // The digits would make a valid price, but a JSON string is not accepted in place
                // of a number.
                b["price"] = "5";
                return b;
            }()}},
          {"dice", {Dice("classic", 0)}}},
         1,
         1,
         true},
        {"an id twice",
         {{"boards", {Board("classic", 0), Board("b", 5), Board("b", 9)}}, {"dice", {Dice("classic", 0)}}},
         2,
         1,
         true},
        {"an id with a comma",
         {{"boards", {Board("classic", 0), Board("b,c", 5)}}, {"dice", {Dice("classic", 0)}}},
         1,
         1,
         true},
        {"no free first look", {{"boards", {Board("b", 5)}}, {"dice", {Dice("d", 5)}}}, 2, 2, false},
        {"the board's own look for a price",
         {{"boards", {Board("b", 5), Board("classic", 9)}}, {"dice", {Dice("classic", 0)}}},
         2,
         1,
         false},
        {"no lists", json::object(), 1, 1, true},
        {"not an object", json::array({1, 2}), 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problems;
        // Unusable input still gives a catalogue: with no lists, or with an array in place of the
        // object, one look of each kind remains.
        const LookCatalog catalog = LookCatalog::Parse(c.file, &problems);
        EXPECT_EQ(catalog.Count(LookKind::Board), c.boards);
        EXPECT_EQ(catalog.Count(LookKind::Dice), c.dice);
        EXPECT_EQ(!problems.empty(), c.problem) << problems;
        // Checked for every case, the rejected documents included.
        EXPECT_EQ(catalog.PriceAt(LookKind::Board, 0), 0);
        EXPECT_EQ(catalog.PriceAt(LookKind::Dice, 0), 0);
    }
}

}  // namespace
