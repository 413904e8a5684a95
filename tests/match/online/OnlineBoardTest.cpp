/*
 * Drives an OnlineBoard over a real game table, with the test playing the server. Follow attaches
 * the board to the manager and lays out a state; after that, taps are read back with TakeIntents,
 * while outcomes go in through Push and are shown as Update runs. The tests check that a tap
 * changes nothing in the match by itself, that a step which does not fit halts the board until the
 * next Rebuild, and that StateOf refuses views that break the rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/online/OnlineBoard.hpp"

// A board that shows a match decided elsewhere: taps become intents, outcomes animate, a state lays it out.

using match::ColorEnum;
using match::Intent;
using match::OnlineBoard;
using Step = match::OnlineBoard::Step;

namespace {

// These are colour numbers. With FourColors a colour is also its seat index, which is why the
// tests can compare them with State().seat.
constexpr int32_t Yellow = 0, Blue = 1;
const std::vector<int32_t> FourColors{0, 1, 2, 3};

std::vector<std::array<int32_t, 4>> Yards() {
    return std::vector<std::array<int32_t, 4>>(4, {0, 0, 0, 0});
}

class OnlineBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.EnterGame());
        m = table.Manager();
        ASSERT_TRUE(m);
    }
    // The board follows the server for `local` (none: a watcher), at a match where `toAct` rolls or plays `pips`.
    void Follow(std::optional<int32_t> local, int32_t toAct, int32_t pips = 0,
                std::vector<std::array<int32_t, 4>> steps = Yards()) {
        // A fatal assertion in here returns only from this helper, not from the test, so callers
        // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
        online.Attach(*m, local);
        const auto s = OnlineBoard::StateOf(FourColors, steps, toAct, pips, std::nullopt, m->RuleOptions());
        ASSERT_TRUE(s);
        ASSERT_TRUE(online.Rebuild(*s, m->RuleOptions()));
        Settle();
    }
    // Frames until the board waits for the server, with the steps pushed shown.
    void Settle() {
        // The test owns `online`, so it calls Update itself on each pass. The wait ends only when
        // the manager waits for the server and the queue is empty at the same moment.
        ASSERT_TRUE(table.RunUntil(
            [&] {
                online.Update();
                return m->WaitsForRemote() && online.Waiting() == 0;
            },
            30));
    }
    void Show(Step step) {
        online.Push(step);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }

    matchtest::MatchTable table;
    match::GameManager* m = nullptr;
    // Declared after `table` so that it is destroyed first, while the table whose manager it was
    // attached to still exists.
    OnlineBoard online;
};

TEST_F(OnlineBoardTest, OnlyTheLocalSeatsTurnTurnsTapsIntoIntents) {
    struct Case {
        const char* what;
        std::optional<int32_t> local;
        int32_t toAct;
        bool sends;
    };
    const Case cases[] = {
        {"the local seat's turn: the die sends a roll", Yellow, Yellow, true},
        {"another seat's turn: the die is dead", Yellow, Blue, false},
        {"a watcher: no tap sends anything", std::nullopt, Yellow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Follow(c.local, c.toAct));
        table.Tap(m->dice.Get());
        table.Frames(30);
        // The pieces are tapped even on the local seat's turn: with no roll yet they must add
        // nothing, so the one intent expected below can only be the roll.
        for (match::Piece* p : table.AllPieces()) table.Tap(p->GetNode());
        table.Frames(30);
        const std::vector<Intent> sent = online.TakeIntents();
        ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(sent[0].kind, Intent::Kind::Roll);
            EXPECT_EQ(sent[0].seat, *c.local);
        }
        EXPECT_EQ(m->State().pips, 0) << "nothing is rolled here";
        EXPECT_EQ(m->State().seat, c.toAct) << "the turn stays until the server says otherwise";
    }
}

TEST_F(OnlineBoardTest, TheLocalPersonsMoveIsAskedForAndShownOnlyWhenItComesBack) {
    ASSERT_NO_FATAL_FAILURE(Follow(Yellow, Yellow));
    // The last number of a step depends on its kind: the pips for Rolled, the piece index for
    // Moved. Here it is a six, and further down piece 2.
    ASSERT_NO_FATAL_FAILURE(Show({Step::Kind::Rolled, Yellow, 6}));
    EXPECT_EQ(m->State().pips, 6);
    ASSERT_EQ(table.Highlighted().size(), 4u) << "a six frees every piece of the local seat";
    match::Piece* piece = table.PieceOf(ColorEnum::Yellow, 2);
    table.Tap(piece->GetNode());
    table.Frames(60);
    const std::vector<Intent> sent = online.TakeIntents();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, Intent::Kind::Move);
    EXPECT_EQ(sent[0].piece, 2);
    EXPECT_EQ(matchtest::StepOf(piece), 0) << "the tap alone moves nothing";
    EXPECT_TRUE(table.Highlighted().empty()) << "a second tap cannot ask twice";

    // Sounds so far are dropped so that the count below belongs to this move alone. Leaving the
    // yard goes from step 0 to 1, one cell, hence one sound.
    table.ClearSounds();
    ASSERT_NO_FATAL_FAILURE(Show({Step::Kind::Moved, Yellow, 2}));
    EXPECT_EQ(matchtest::StepOf(piece), 1);
    EXPECT_EQ(table.Played("pieceMove"), 1u) << "the move walks as a local one does";
    EXPECT_EQ(m->State().seat, Yellow) << "a six rolls again";
}

TEST_F(OnlineBoardTest, AnotherSeatsOutcomesAnimateWithoutLightingItsPieces) {
    ASSERT_NO_FATAL_FAILURE(Follow(Yellow, Yellow));
    // With all four pieces in the yard a three has no move, so the turn passes on the roll itself
    // and no Moved step follows.
    ASSERT_NO_FATAL_FAILURE(Show({Step::Kind::Rolled, Yellow, 3}));
    EXPECT_EQ(m->State().seat, Blue) << "no piece could leave the yard: the turn passed";
    ASSERT_NO_FATAL_FAILURE(Show({Step::Kind::Rolled, Blue, 6}));
    EXPECT_TRUE(table.Highlighted().empty()) << "another seat's pieces are not for local taps";
    for (match::Piece* p : table.AllPieces()) table.Tap(p->GetNode());
    table.Frames(30);
    EXPECT_TRUE(online.TakeIntents().empty());
    ASSERT_NO_FATAL_FAILURE(Show({Step::Kind::Moved, Blue, 0}));
    EXPECT_EQ(matchtest::StepOf(table.PieceOf(ColorEnum::Blue, 0)), 1);
}

TEST_F(OnlineBoardTest, AStepThatDoesNotFitStopsTheQueueUntilAStateRebuildsTheBoard) {
    struct Case {
        const char* what;
        Step step;
    };
    const Case cases[] = {
        {"another seat's roll", {Step::Kind::Rolled, Blue, 4}},
        {"a move before the roll", {Step::Kind::Moved, Yellow, 0}},
        {"no die face", {Step::Kind::Rolled, Yellow, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Follow(Yellow, Yellow));
        online.Push(c.step);
        // This roll would be valid for Yellow. Both steps are pushed before any Update, so it is
        // already queued when the bad one is met; had it been shown, the pips below would read 6
        // instead of 0.
        online.Push({Step::Kind::Rolled, Yellow, 6});
        table.Frames(10);
        online.Update();
        EXPECT_TRUE(online.OutOfStep());
        EXPECT_EQ(online.Waiting(), 0u) << "nothing after it is shown on a board that lost the match";
        EXPECT_EQ(m->State().pips, 0);

        auto steps = Yards();
        // A layout unlike the yards, with Red on step 12, one piece home and Red to act, proves
        // that Rebuild takes the whole state and not just clears the flag. Follow puts the yards
        // back for the next case.
        steps[2] = {12, 0, 57, 0};
        const auto s = OnlineBoard::StateOf(FourColors, steps, 2, 0, std::nullopt, m->RuleOptions());
        ASSERT_TRUE(s);
        ASSERT_TRUE(online.Rebuild(*s, m->RuleOptions()));
        EXPECT_FALSE(online.OutOfStep());
        EXPECT_EQ(matchtest::StepOf(table.PieceOf(ColorEnum::Red, 0)), 12);
        EXPECT_EQ(m->State().seat, 2);
    }
}

// `toAct` is a colour, not a seat index: at a table of colours 0 and 2, colour 2 is seat 1 and
// colour 1 is refused. A waiting roll must also be playable, so 4 pips pass for the seat with a
// piece on step 5 but not for the one with all its pieces in the yard.
TEST(OnlineBoardState, TheServersViewBecomesAStateOnlyWhenItIsSound) {
    const match::model::RuleSet rules;
    struct Case {
        const char* what;
        std::vector<int32_t> colors;
        std::vector<std::array<int32_t, 4>> steps;
        int32_t toAct, pips;
        bool sound;
    };
    const Case cases[] = {
        {"four seats in their yards", FourColors, Yards(), 0, 0, true},
        {"two seats, a roll waiting", {0, 2}, {{0, 0, 5, 0}, {0, 0, 0, 0}}, 0, 4, true},
        {"a roll waiting that nothing can play", {0, 2}, {{0, 0, 5, 0}, {0, 0, 0, 0}}, 2, 4, false},
        {"a colour twice", {0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 0, 0, false},
        {"steps for another count of seats", {0, 2}, Yards(), 0, 0, false},
        {"a step past home", {0, 2}, {{58, 0, 0, 0}, {0, 0, 0, 0}}, 0, 0, false},
        {"the seat to act is not at the table", {0, 2}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 1, 0, false},
        {"no die face", {0, 2}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 0, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = OnlineBoard::StateOf(c.colors, c.steps, c.toAct, c.pips, std::nullopt, rules);
        ASSERT_EQ(s.has_value(), c.sound);
        // A refused view has no state to look into.
        if (!s) continue;
        EXPECT_EQ(s->ColorOf(s->seat), c.toAct);
        EXPECT_EQ(s->pips, c.pips);
        // In the two-seat case this piece is on step 5 and its neighbours on 0, so pieces stored
        // in the wrong order would show.
        EXPECT_EQ(s->Step(0, 2), c.steps[0][2]);
    }
}

}  // namespace
