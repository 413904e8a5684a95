/*
 * Exercises the look shop on a live test engine, with gold, owned looks and the chosen look all
 * kept in the engine's preferences. The shop's calls take no engine argument, so a TestEngine is
 * built before any of them. One test buys from a table of balances, one closes the engine and
 * opens a second on the same folder, and one starts from handwritten preference files. The results
 * are read back through the shop and, for gold, straight from the preferences.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"
#include "match/looks/LookShop.hpp"
#include "support/TestEngine.hpp"

namespace {

using match::LookCatalog;
using match::LookKind;
using match::LookShop;
using Result = match::LookShop::Result;

// Reads the stored balance directly, not through the shop, so a wrong charge cannot hide behind
// the shop's own answer. A missing key reads as the default balance.
int32_t Gold(engine::Engine& e) {
    return e.GetPrefs().GetInt(match::GameData::GoldKey, match::GameData::DefaultGold);
}

// Each purchase from a fresh folder with a given balance: what it answers, what it costs, what is used after.
TEST(LookShopTest, ALookIsPaidOnceAndOnlyWithGoldEnough) {
    struct Case {
        const char* name;
        LookKind kind;
        size_t index;
        int32_t balance;
        bool ownedBefore;
        Result result;
        int32_t balanceAfter;
        size_t chosenAfter;
    };
    // The catalog is read while a probe engine lives, and the inner block ends that engine before
    // the cases start their own. Only the two prices are carried out of it.
    int32_t board1 = 0, dice2 = 0;
    {
        testing_support::TestEngine probe;
        board1 = LookCatalog::Get().PriceAt(LookKind::Board, 1);
        dice2 = LookCatalog::Get().PriceAt(LookKind::Dice, 2);
    }
    // Expected balances follow from the catalog prices: paying exactly dice2 leaves 0, while dice2
    // - 1 is refused and stays dice2 - 1. A new purchase is put to use at once, so chosenAfter is
    // its index. A look owned already is not: buying board 1 again answers AlreadyOwned and leaves
    // look 0 in use.
    const Case cases[] = {
        {"enough gold", LookKind::Board, 1, 5000, false, Result::Bought, 5000 - board1, 1},
        {"the exact price", LookKind::Dice, 2, dice2, false, Result::Bought, 0, 2},
        {"one coin short", LookKind::Dice, 2, dice2 - 1, false, Result::TooLittleGold, dice2 - 1, 0},
        {"a debt", LookKind::Board, 1, -50, false, Result::TooLittleGold, -50, 0},
        {"bought before", LookKind::Board, 1, 5000, true, Result::AlreadyOwned, 5000, 0},
        {"the free look", LookKind::Board, 0, 5000, false, Result::AlreadyOwned, 5000, 0},
        {"no such look", LookKind::Dice, 99, 5000, false, Result::Unknown, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine t;
        t->GetPrefs().SetInt(match::GameData::GoldKey, c.balance);
        if (c.ownedBefore) {
            // Ownership is planted as a list holding a single id, without a purchase, so Buy meets
            // a look that is owned but not in use.
            const std::string key = c.kind == LookKind::Board ? LookShop::BoardOwnedKey : LookShop::DiceOwnedKey;
            t->GetPrefs().SetString(key, LookCatalog::Get().IdAt(c.kind, c.index));
        }
        // The counter derives from engine::Object because the listener is registered under an
        // object and its Id().
        struct Counter : engine::Object {
            int changes = 0;
        } counter;
        // Registered after the starting balance is set, so the count covers only what happens from
        // Buy onwards.
        core::EventCenter::AddListener(
            core::events::UpdateGold,
            core::EventHandler::Make([&counter](const engine::Args&) { ++counter.changes; }, counter.Id(), "gold"),
            &counter);
        EXPECT_EQ(LookShop::Buy(c.kind, c.index), c.result);
        EXPECT_EQ(Gold(*t), c.balanceAfter);
        // A purchase must announce the new balance exactly once; a refusal or a look owned already
        // must announce nothing.
        EXPECT_EQ(counter.changes, c.result == Result::Bought ? 1 : 0)
            << "the balance changes through the gold service";
        EXPECT_EQ(LookShop::Chosen(c.kind), c.chosenAfter);
        // AlreadyOwned also covers look 0, which is owned although no key was written for it.
        EXPECT_EQ(LookShop::Owns(c.kind, c.index), c.result == Result::Bought || c.result == Result::AlreadyOwned);
        // The handler holds counter by reference, and counter dies at the end of this pass.
        // Clearing here keeps a later event from reaching a dead object. The checks above are
        // EXPECTs, so a failed one still gets this far.
        core::EventCenter::Clear();
    }
}

// Bought, used, then the game quits: the next run uses and owns the same looks, and may switch between them
// without paying again.
TEST(LookShopTest, TheLooksBoughtAndChosenAreKeptAcrossARestart) {
    // Declared outside the inner block so that the folder outlives both engines; the shared
    // options point each of them at it.
    testing_support::TempDir data;
    engine::EngineOptions options;
    options.dataDir = data.Path();
    {
        // The first run lives in its own block: its engine is destroyed before the second one
        // opens the same folder.
        testing_support::TestEngine t(options);
        t->GetPrefs().SetInt(match::GameData::GoldKey, 20000);
        ASSERT_EQ(LookShop::Buy(LookKind::Board, 2), Result::Bought);
        const int32_t once = Gold(*t);
        EXPECT_EQ(once, 20000 - LookCatalog::Get().PriceAt(LookKind::Board, 2));
        EXPECT_EQ(LookShop::Buy(LookKind::Board, 2), Result::AlreadyOwned) << "a look is bought once";
        EXPECT_EQ(Gold(*t), once);
        ASSERT_EQ(LookShop::Buy(LookKind::Dice, 1), Result::Bought);
        ASSERT_EQ(LookShop::Buy(LookKind::Board, 1), Result::Bought);
        // Board 1 was bought last and is therefore in use. Going back to board 2 makes the kept
        // choice differ from the last purchase, so the next run cannot pass by simply taking the
        // newest look.
        ASSERT_TRUE(LookShop::Choose(LookKind::Board, 2));
        t.Frames(1);
    }
    testing_support::TestEngine t(options);
    const LookCatalog& c = LookCatalog::Get();
    const int32_t left = Gold(*t);
    // Three prices are missing from the 20000, each taken once; the second try at board 2 cost
    // nothing.
    EXPECT_EQ(left,
              20000 - c.PriceAt(LookKind::Board, 2) - c.PriceAt(LookKind::Dice, 1) - c.PriceAt(LookKind::Board, 1));
    EXPECT_EQ(LookShop::Chosen(LookKind::Board), 2u);
    EXPECT_EQ(LookShop::Chosen(LookKind::Dice), 1u);
    EXPECT_TRUE(LookShop::Owns(LookKind::Board, 1));
    EXPECT_FALSE(LookShop::Owns(LookKind::Dice, 2));
    EXPECT_TRUE(LookShop::Choose(LookKind::Board, 1));
    EXPECT_FALSE(LookShop::Choose(LookKind::Dice, 2)) << "a look not bought is not used";
    // The refused choice leaves the dice look from the first run in use.
    EXPECT_EQ(LookShop::Chosen(LookKind::Dice), 1u);
    EXPECT_EQ(Gold(*t), left);
}

// Preference files as found: older ones without the keys, and entries that do not read. Each falls back to the
// board's own look and owns only what it names soundly; nothing is thrown and the rest of the file is kept.
TEST(LookShopTest, AnEntryThatDoesNotReadFallsBackToTheFirstLook) {
    // Both expectations concern the board looks: chosen is an index, and ownsSecond speaks of
    // index 1.
    struct Case {
        const char* name;
        const char* file;
        size_t chosen;
        bool ownsSecond;
    } cases[] = {
        {"an older file", R"({"version": 1, "ints": {"GoldKey": 700}, "floats": {}, "strings": {}})", 0, false},
        {"an unknown look",
         R"({"version": 1, "ints": {}, "floats": {}, "strings": {"BoardTheme": "velvet", "OwnedBoardThemes": "velvet"}})",
         0, false},
        {"a look not owned", R"({"version": 1, "ints": {}, "floats": {}, "strings": {"BoardTheme": "slate"}})", 0,
         false},
        {"a number where a name goes",
         R"({"version": 1, "ints": {"BoardTheme": 2, "OwnedBoardThemes": 3}, "floats": {}, "strings": {}})", 0, false},
        {"a list with junk",
         R"({"version": 1, "ints": {}, "floats": {}, "strings": {"BoardTheme": "slate", "OwnedBoardThemes": ",,SLATE,../x,slate,slate"}})",
         1, true},
        {"an empty name", R"({"version": 1, "ints": {}, "floats": {}, "strings": {"BoardTheme": ""}})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine below starts on the folder.
        std::ofstream(data.Path() / "prefs.json", std::ios::binary) << c.file;
        engine::EngineOptions options;
        options.dataDir = data.Path();
        testing_support::TestEngine t(options);
        // The table relies on "slate" being board look 1. If the catalog is reordered, this stops
        // the test before it gives misleading failures.
        ASSERT_EQ(LookCatalog::Get().IdAt(LookKind::Board, 1), "slate");
        // Naming a look is not enough to use it: "slate" without an owned list gives 0. In the
        // list with junk, the one exact "slate" among empty parts, a path and a repeat is enough
        // for index 1.
        EXPECT_EQ(LookShop::Chosen(LookKind::Board), c.chosen);
        EXPECT_EQ(LookShop::Owns(LookKind::Board, 1), c.ownsSecond);
        EXPECT_TRUE(LookShop::Owns(LookKind::Board, 0));
        // None of the files has an entry for dice, so a damaged board entry must leave the dice on
        // their first look.
        EXPECT_EQ(LookShop::Chosen(LookKind::Dice), 0u);
    }
}

}  // namespace
