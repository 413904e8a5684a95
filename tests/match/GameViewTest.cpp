/*
 * Enters and leaves the game view on a simulated table and checks what is left running, what is
 * set up and what is logged. MatchTable loads the board, advances the clock and sends taps, while
 * LogCapture counts errors from the point where it is created. The random seed is fixed before the
 * game is entered, so a run repeats. Settings of the table, such as its seats or an edited board,
 * have to be in place before EnterGame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/Random.hpp"
#include "engine/base/Log.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/MatchProbe.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

// The game view's life: leaving in the middle of anything, bad boards, the two-seat table, the probe.

using match::ColorEnum;
using match::Piece;
using matchtest::MatchTable;

namespace {

size_t Errors(const engine::LogCapture& log) {
    size_t n = 0;
    for (const auto& l : log.Lines()) n += l.level == engine::LogLevel::Error;
    return n;
}

// One point in a match to leave at: the label names it in a failure, and reach plays a fresh table
// up to it.
struct Moment {
    const char* what;
    std::function<void(MatchTable&)> reach;
};

// Yellow has a piece on ring step 10 and is to roll.
void YellowToRoll(MatchTable& t) {
    // A failure here returns from this helper alone; the check around moment.reach is what ends
    // the test.
    ASSERT_NO_FATAL_FAILURE(t.TurnTo(ColorEnum::Yellow));
    t.Place(t.PieceOf(ColorEnum::Yellow, 0), 10);
}

TEST(GameViewLife, LeavingForHomeAtAnyMomentStopsTheMatchAndTheNextVisitStartsFresh) {
    const Moment moments[] = {
        {"while setting up", [](MatchTable& t) { t.Run(0.5); }},
        {"while the die flips", [](MatchTable& t) {
             YellowToRoll(t);
             t.Tap(t.Manager()->dice.Get());
             // Three frames after the tap the roll is still under way, so the view is left with
             // its animation unfinished.
             t.Frames(3);
         }},
        {"before the highlight", [](MatchTable& t) {
             YellowToRoll(t);
             t.Tap(t.Manager()->dice.Get());
             t.Run(0.5);
         }},
        {"while choosing", [](MatchTable& t) {
             YellowToRoll(t);
             t.Roll(3);
         }},
        {"in a step's pause", [](MatchTable& t) {
             YellowToRoll(t);
             t.Roll(3);
             // A bare tap starts the walk and returns, so the short run after it stops with the
             // piece still on its way.
             t.Tap(t.PieceOf(ColorEnum::Yellow, 0)->GetNode());
             t.Run(0.1);
         }},
        {"travelling between cells", [](MatchTable& t) {
             YellowToRoll(t);
             t.Roll(5);
             t.Tap(t.PieceOf(ColorEnum::Yellow, 0)->GetNode());
             t.Run(0.75);
         }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.what);
        core::Random::FixSeed(3);
        MatchTable table;
        ASSERT_TRUE(table.EnterGame());
        ASSERT_NO_FATAL_FAILURE(moment.reach(table));
        // The capture starts after the moment is reached, so it counts errors from leaving and
        // from the time after it.
        engine::LogCapture log;
        table.LeaveForHome();
        // Six seconds give any delayed step of the old match time to come due and show itself.
        table.Run(6);
        EXPECT_EQ(match::GameManager::Live(), nullptr);
        EXPECT_EQ(Errors(log), 0u);
        table.ClearSounds();
        table.Run(2);
        EXPECT_EQ(table.Played("pieceMove"), 0u) << "nothing of the old board moves on";

        // The same table enters again, so a state kept from the first visit would show as a step
        // other than 0.
        ASSERT_TRUE(table.EnterGame());
        for (Piece* p : table.AllPieces()) EXPECT_EQ(matchtest::StepOf(p), 0) << p->GetNode()->Name();
        ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 2));
        ASSERT_NO_FATAL_FAILURE(table.Roll(5));
        // Face 5 is a six, which lets a piece out of the yard, so with all at step 0 the four of
        // the seat light up.
        EXPECT_EQ(table.Highlighted().size(), 4u);
    }
}

TEST(GameViewLife, SeatsComeFromTheNodesLettersAndABadNameStopsTheSetupCleanly) {
    struct Case {
        const char* what;
        std::string from, to;
        bool starts;
    } cases[] = {
        {"digits, blanks and brackets around the letters", "Yellow2", "[Yellow] #2", true},
        {"letters in the wrong case", "Blue1", "blue1", false},
        {"another colour's letters in a seat", "Red3", "Green3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto edit = [&](std::string& board) {
            // A node's name occurs in the board text as a whole quoted string and as the last part
            // of a path. Both must change together, or paths would point at a node that no longer
            // exists.
            for (const std::string& s : {"\"" + c.from + "\"", "/" + c.from + "\""}) {
                // The first character, a quote or a slash, is kept, so one replacement serves both
                // forms.
                const std::string with = s.front() + c.to + "\"";
                for (size_t at = board.find(s); at != std::string::npos; at = board.find(s, at + with.size()))
                    board.replace(at, s.size(), with);
            }
        };
        core::Random::FixSeed(9);
        MatchTable table(1.0f / 60.0f, edit);
        engine::LogCapture log;
        ASSERT_TRUE(table.EnterGame());
        const bool rolled = table.RunUntil([&] { return table.WaitingForRoll(); }, 2);
        EXPECT_EQ(rolled, c.starts);
        if (c.starts) {
            EXPECT_TRUE(table.PieceOf(ColorEnum::Yellow, 2));
            // The edited name "[Yellow] #2" is gone: after setup the node carries the regular
            // name.
            EXPECT_EQ(table.PieceOf(ColorEnum::Yellow, 2)->GetNode()->Name(), "Yellow2");
        } else {
            EXPECT_EQ(Errors(log), 1u) << "one line names the node";
            EXPECT_NE(log.Lines().back().text.find(c.to), std::string::npos) << log.Lines().back().text;
        }
    }
}

TEST(GameViewLife, TheTwoSeatTableIsYellowAgainstRedAndLeavesTheOtherNodesAlone) {
    // The table is chosen before the game is entered and reset straight after; the running match
    // keeps its two seats.
    match::CurrentTable::SetForRun(match::TableOption::Parse("yellow=person,red=person").table.value());
    core::Random::FixSeed(21);
    MatchTable table;
    ASSERT_TRUE(table.EnterGame());
    match::CurrentTable::Reset();
    match::GameManager* m = table.Manager();
    ASSERT_EQ(m->ludoPlayData.size(), 2u);
    EXPECT_EQ(m->ludoPlayData[0].color, ColorEnum::Yellow);
    EXPECT_EQ(m->ludoPlayData[1].color, ColorEnum::Red);
    // Entries 4 to 7 are Blue's nodes: they stay in the array but get no Piece.
    for (size_t i = 4; i < 8; ++i) EXPECT_FALSE(m->pieceNodeArr[i]->GetComponent<Piece>()) << "Blue is not set up";
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 3));
        EXPECT_NE(m->CurrentSeat()->color, ColorEnum::Blue);
        EXPECT_NE(m->CurrentSeat()->color, ColorEnum::Green);
        // Two pips bring no piece out of the yard, so the turn passes, and six rolls go round both
        // seats.
        ASSERT_NO_FATAL_FAILURE(table.Roll(1));
    }
}

TEST(GameViewLife, TheProbeForcesTheNextFaceAndDumpsTheBoard) {
    EXPECT_FALSE(match::MatchProbe::ForceNextFace(3)) << "no match yet";
    EXPECT_FALSE(match::MatchProbe::Dump().live);
    core::Random::FixSeed(1);
    MatchTable table;
    ASSERT_TRUE(table.EnterGame());
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 2));
    // Faces run from 0 to 5, so 6 is refused, while face 5 is accepted and reads as 6 pips in the
    // JSON.
    EXPECT_FALSE(match::MatchProbe::ForceNextFace(6));
    ASSERT_TRUE(match::MatchProbe::ForceNextFace(5));
    table.Tap(table.Manager()->dice.Get());
    table.Run(1);
    const auto state = match::MatchProbe::Dump();
    ASSERT_TRUE(state.live);
    EXPECT_EQ(state.lastFace, 5);
    EXPECT_EQ(state.gameState, match::GameState::Start);
    ASSERT_EQ(state.pieces.size(), 16u);
    size_t lit = 0;
    for (const auto& p : state.pieces) lit += p.highlighted;
    EXPECT_EQ(lit, 4u);
    const nlohmann::json json = match::MatchProbe::ToJson(state);
    EXPECT_EQ(json["pips"], 6);
    EXPECT_EQ(json["pieces"][0]["name"], "Yellow0");
    // A piece in its yard stands on no cell, which the JSON writes as null.
    EXPECT_TRUE(json["pieces"][0]["cell"].is_null());
    EXPECT_EQ(json["seatColor"], std::string(match::ColorName(*state.seatColor)));
}

}  // namespace
