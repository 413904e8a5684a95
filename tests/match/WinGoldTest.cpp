/*
 * Checks the gold a person earns for beating computer seats, first as a plain calculation and then
 * at the end of a played match. The first test parses a table description and asks for the pay of
 * a given winner, with no board involved. The second sets the run's table, enters a game, brings
 * yellow one step from winning and compares the stored balance before and after. The table choice
 * and the game state outlive a single test, so the second one puts both back at its end.
 */
#include <gtest/gtest.h>

#include "MatchTable.hpp"
#include "core/utils/Random.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/WinGold.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::ColorEnum;

TEST(WinGoldTest, APersonsWinPaysForEachComputerBeatenByItsLevel) {
    // Pay adds up over the beaten computers: easy 20, normal 50 and hard 100 make the 170 of the
    // second row. A beaten person adds nothing, so blue's win over yellow and a hard red pays 100.
    struct Case {
        const char* table;
        ColorEnum winner;
        int32_t gold;
    } cases[] = {
        {"yellow=person,red=easy", ColorEnum::Yellow, 20},
        {"yellow=person,blue=easy,red=normal,green=hard", ColorEnum::Yellow, 170},
        {"yellow=person,blue=person,red=hard", ColorEnum::Blue, 100},
        {"yellow=person,red=expert", ColorEnum::Yellow, 150},
        {"yellow=person,red=hard", ColorEnum::Red, 0},       // the computer won
        {"yellow=person,red=person", ColorEnum::Yellow, 0},  // no computer to beat
        {"yellow=person,red=hard", ColorEnum::Green, 0},     // no such seat
    };
    for (const Case& c : cases) {
        auto parsed = match::TableOption::Parse(c.table);
        ASSERT_TRUE(parsed.table) << parsed.error;
        EXPECT_EQ(match::WinGold::For(*parsed.table, c.winner), c.gold) << c.table;
    }
}

// The last piece home against a hard computer: the balance grows by the pay, and is kept.
TEST(WinGoldTest, TheWinnerIsPaidWhenTheMatchEnds) {
    match::CurrentTable::SetForRun(*match::TableOption::Parse("yellow=person,red=hard").table);
    core::Random::FixSeed(4);
    matchtest::MatchTable t;
    ASSERT_TRUE(t.EnterGame());
    match::GameManager* m = t.Manager();
    ASSERT_NE(m, nullptr);
    ASSERT_NO_FATAL_FAILURE(t.TurnTo(ColorEnum::Yellow));
    // Three pieces on 57 and the fourth on 56 leave a single step to the win.
    for (int i = 0; i < 3; ++i) t.Place(t.PieceOf(ColorEnum::Yellow, i), 57);
    t.Place(t.PieceOf(ColorEnum::Yellow, 3), 56);
    const int32_t before = t.Engine().GetPrefs().GetInt(match::GameData::GoldKey, match::GameData::DefaultGold);
    ASSERT_NO_FATAL_FAILURE(t.Roll(0));
    ASSERT_NO_FATAL_FAILURE(t.Move(t.PieceOf(ColorEnum::Yellow, 3)));
    ASSERT_TRUE(t.RunUntil([&] { return t.Over(); }, 5));
    t.Frames(2);
    // The fallback is 0 here, not DefaultGold, so a balance that was never stored cannot pass for
    // the paid one.
    EXPECT_EQ(t.Engine().GetPrefs().GetInt(match::GameData::GoldKey, 0), before + match::WinGold::Hard);
    match::CurrentTable::Reset();
    match::GameData::Instance()->gameState = match::GameState::None;
}

}  // namespace
