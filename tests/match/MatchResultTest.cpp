/*
 * Checks the list of results from two sides. One test plays a match for places on the board and
 * reads what the match left in MatchResult::Last and in the players' records. The other builds a
 * state, a tally and hint counts by hand and passes them to MatchResult::Of, with no board at all.
 * The played match depends on the table and the seed being set before it starts, and it resets the
 * shared table and game state when done.
 */
#include "match/MatchResult.hpp"

#include <gtest/gtest.h>

#include "MatchTable.hpp"
#include "core/utils/Random.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/PlayerRecords.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::ColorEnum;
using match::MatchResult;

// Three seats playing for places: the first home takes first place and the match goes on without it; the
// second home ends it, the last seat third; the result lists them with what each did.
TEST(MatchResultTest, PlayingForPlacesGoesOnAfterTheFirstHomeAndTheResultListsThePlaces) {
    auto table = *match::TableOption::Parse("yellow=person,blue=person,red=person").table;
    table.rules = table.rules.With(match::model::RuleOption::PlayForPlaces);
    // Set before the board is entered, because a match takes its seats and rules from the current
    // table when it begins.
    match::CurrentTable::SetForRun(table);
    core::Random::FixSeed(4);
    matchtest::MatchTable t;
    ASSERT_TRUE(t.EnterGame());
    match::GameManager* m = t.Manager();
    ASSERT_NE(m, nullptr);
    // Blue rolls first with this seed.
    ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll(); }, 5));
    ASSERT_EQ(m->CurrentSeat()->color, ColorEnum::Blue);
    // Yellow and Blue each get three pieces home at 57 and the last one step short at 56. Red
    // stays in its yard, so TurnTo can later pass it with a one.
    for (ColorEnum c : {ColorEnum::Yellow, ColorEnum::Blue}) {
        for (int i = 0; i < 3; ++i) t.Place(t.PieceOf(c, i), 57);
        t.Place(t.PieceOf(c, 3), 56);
    }
    // Face 0 is a one: 56 + 1 = 57 brings Blue's last piece home.
    ASSERT_NO_FATAL_FAILURE(t.Roll(0));
    ASSERT_NO_FATAL_FAILURE(t.Move(t.PieceOf(ColorEnum::Blue, 3)));
    EXPECT_FALSE(m->State().Over()) << "the others play on for second and third";
    EXPECT_EQ(m->Feel()->Line(), "Blue takes 1st place");
    // Red passes; then Yellow brings its last piece home.
    ASSERT_NO_FATAL_FAILURE(t.TurnTo(ColorEnum::Yellow));
    ASSERT_NO_FATAL_FAILURE(t.Roll(0));
    ASSERT_NO_FATAL_FAILURE(t.Move(t.PieceOf(ColorEnum::Yellow, 3)));
    ASSERT_TRUE(t.RunUntil([&] { return t.Over(); }, 5));
    t.Frames(2);
    EXPECT_EQ(match::GameData::Instance()->winColor, ColorEnum::Blue) << "the first home wins, not the last mover";

    const MatchResult& r = MatchResult::Last();
    ASSERT_EQ(r.rows.size(), 3u);
    const ColorEnum order[] = {ColorEnum::Blue, ColorEnum::Yellow, ColorEnum::Red};
    for (int32_t i = 0; i < 3; ++i) {
        // Places count from zero, so each row's place equals its index, and the first place is 0.
        EXPECT_EQ(r.rows[static_cast<size_t>(i)].place, i);
        EXPECT_EQ(r.rows[static_cast<size_t>(i)].color, order[i]);
    }
    EXPECT_EQ(r.rows[2].name, "Red");
    EXPECT_EQ(r.rows[0].tally.home, 1) << "the piece brought home, not the ones laid there";
    // One roll by Blue and one by Yellow are certain; the bound leaves open how passes are
    // counted.
    EXPECT_GE(r.turns, 2);
    // Each person has the match in their record, the winner a win against people.
    const auto records = match::PlayerRecords::Read(t.Engine().GetPrefs());
    for (const char* name : {"Yellow", "Blue", "Red"}) {
        const auto* rec = records.Find(name);
        ASSERT_NE(rec, nullptr) << name;
        EXPECT_EQ(rec->matches, 1) << name;
        EXPECT_EQ(rec->Wins(), std::string(name) == "Blue" ? 1 : 0) << name;
    }
    EXPECT_EQ(records.Find("Blue")->winsOverPeople, 1);
    match::CurrentTable::Reset();
    // The finished match leaves the shared GameData at End, which Over() would report to a later
    // test before its own match had run.
    match::GameData::Instance()->gameState = match::GameState::None;
}

TEST(MatchResultTest, APlainMatchListsTheWinnerFirstAndTheOthersWithoutAPlace) {
    auto table = *match::TableOption::Parse("yellow=person,blue=easy,red=normal").table;
    match::model::MatchState s = match::model::MatchModel::Start(*match::model::Seats::Of(std::array{0, 1, 2}), {}, 1);
    // The winner is a seat index: seat 2 is Red, so Red must move up to the first row.
    s.winner = 2;
    match::model::MatchTally tally;
    tally.turns = 61;
    tally.seats[2] = {3, 9, 4};
    // Hints are given by seat. Red's 5 from seat 2 lands in row 0 and Yellow's 2 from seat 0 in
    // row 1. The length of 125.4 s is 120 + 5.4 and reads as 2 min 5 s.
    const MatchResult r = MatchResult::Of(s, tally, table, 125.4, {2, 0, 5, 0});
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].color, ColorEnum::Red);
    EXPECT_EQ(r.rows[0].hints, 5) << "hints follow their seat, not the row";
    EXPECT_EQ(r.rows[1].hints, 2);
    EXPECT_EQ(r.rows[0].place, 0);
    EXPECT_EQ(r.rows[0].tally, (match::model::MatchTally::Seat{3, 9, 4}));
    EXPECT_EQ(r.rows[1].color, ColorEnum::Yellow);
    // Without play for places only the winner has a place, 0; -1 marks a seat that has none.
    EXPECT_EQ(r.rows[1].place, -1);
    EXPECT_EQ(r.rows[2].name, "Blue · Easy");
    EXPECT_EQ(r.LengthLine(), "61 turns in 2 min 5 s");
}

}  // namespace
