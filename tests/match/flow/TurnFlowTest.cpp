/*
 * Drives a turn flow with intents alone and checks its answers, its match state and its journal
 * record. Flow builds a journal from a list of seat levels and hands it to a TurnFlow; Do sends
 * one intent, and Turn sends a roll followed by the move it allows. A roll leaves its pips waiting
 * in the state until a move uses them, so the tests send intents in that order. Expected results
 * come from the match model, from a computer policy run beside the flow, or from a second match
 * with the same seed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/flow/TurnFlow.hpp"
#include "match/model/PolicyRegistry.hpp"

// The turns of a match without a board: whose intent is taken, what is refused, and that a refusal changes nothing.

using match::FlowResult;
using match::Intent;
using match::MatchJournal;
using match::MatchRecord;
using match::TurnFlow;
using match::model::MatchState;

namespace {

using Kind = Intent::Kind;

// Seats in turn order: "" a person, else the computer's level. Every seat begins with a piece on its start cell,
// so the first rolls already have moves.
TurnFlow Flow(std::vector<std::string> levels, uint64_t seed = 21, bool allowUndo = true) {
    MatchRecord head;
    // Braced initialisers run left to right, so color++ yields the seat's colour before the name
    // reads the raised value: the first seat gets colour 0 and the name "Seat 1".
    int32_t color = 0;
    for (const std::string& level : levels)
        head.seats.push_back({color++, !level.empty(), level, "Seat " + std::to_string(color)});
    head.rules = {"quick-start"};
    // Rolls that are not given by an intent depend on this seed, so two flows with equal seats and
    // seed can be compared move by move.
    head.seed = seed;
    head.drawn = static_cast<int32_t>(levels.size()) - 1;  // seat 0 rolls first
    head.allowUndo = allowUndo;
    std::string error;
    auto journal = MatchJournal::Begin(head, error);
    EXPECT_TRUE(journal) << error;
    return TurnFlow(std::move(*journal));
}

// A seat of -1 names nobody and stands for the seat to act. Empty pips leave the face to the flow,
// while a value fixes it for the test.
FlowResult Do(TurnFlow& f, Kind kind, int32_t seat = -1, int32_t piece = -1, std::optional<int32_t> pips = {}) {
    return f.Handle(Intent{kind, seat, piece, pips});
}

// Rolls `pips` for the seat to act and plays `piece`; both must be taken.
void Turn(TurnFlow& f, int32_t pips, int32_t piece) {
    // These assertions only leave this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_EQ(Do(f, Kind::Roll, -1, -1, pips).kind, FlowResult::Kind::Rolled);
    // Pips of 0 after a roll mean that no move is waiting, and a Move sent then would be refused.
    if (f.State().pips != 0) {
        ASSERT_EQ(Do(f, Kind::Move, -1, piece).kind, FlowResult::Kind::Moved);
    }
}

TEST(TurnFlow, RefusedIntentsSayWhyAndChangeNothing) {
    struct Case {
        const char* what;
        bool rollFirst;  // a 6 waits for its move
        Intent intent;
    };
    // Seat 0 is a person and seat 1 an easy computer. Rows without rollFirst meet a flow that
    // waits for a roll; the others meet one where seat 0 holds a 6.
    const Case cases[] = {
        {"a move before the roll", false, {Kind::Move, -1, 0, {}}},
        {"another seat's roll", false, {Kind::Roll, 1, -1, {}}},
        {"a seat past the table", false, {Kind::Roll, 7, -1, {}}},
        {"a face below one", false, {Kind::Roll, -1, -1, 0}},
        {"a face above six", false, {Kind::Roll, 0, -1, 7}},
        {"the computer's turn on a person's seat", false, {Kind::ComputerTurn, 0, -1, {}}},
        {"a second roll", true, {Kind::Roll, 0, -1, 3}},
        {"a piece with no legal move (in the yard on a 5 after the 6)", true, {Kind::Move, -1, 9, {}}},
        {"another seat's move", true, {Kind::Move, 1, 0, {}}},
        {"an undo before any move", true, {Kind::Undo, 0, -1, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own flow, so one refusal cannot influence the next.
        TurnFlow f = Flow({"", "easy"});
        if (c.rollFirst) {
            ASSERT_EQ(Do(f, Kind::Roll, -1, -1, 6).kind, FlowResult::Kind::Rolled);
        }
        const MatchState before = f.State();
        // The record is compared as well as the state, since an intent could be journalled without
        // moving a piece.
        const MatchRecord record = f.Journal().Record();
        const FlowResult r = f.Handle(c.intent);
        EXPECT_EQ(r.kind, FlowResult::Kind::Rejected);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(f.State(), before);
        EXPECT_EQ(f.Journal().Record(), record);
    }
}

TEST(TurnFlow, AnySeatOrTheNamedOneMovesAndGetsTheModelsOutcome) {
    for (const int32_t asker : {-1, 0}) {
        SCOPED_TRACE(asker);
        TurnFlow f = Flow({"", ""});
        const FlowResult rolled = Do(f, Kind::Roll, asker, -1, 4);
        ASSERT_EQ(rolled.kind, FlowResult::Kind::Rolled);
        EXPECT_EQ(rolled.roll.seat, 0);
        EXPECT_EQ(rolled.roll.pips, 4);
        // The 4 leaves one playable piece, the one that began on its start cell, so the roll is
        // reported as forced.
        EXPECT_TRUE(rolled.roll.forced);
        EXPECT_TRUE(rolled.roll.moves.Contains(0));
        // Copied after the roll and before the move, because Apply needs the state in which the 4
        // is still waiting.
        const MatchState before = f.State();
        const FlowResult moved = Do(f, Kind::Move, asker, 0);
        ASSERT_EQ(moved.kind, FlowResult::Kind::Moved);
        const auto expected = match::model::MatchModel::Apply(before, f.Rules(), 0);
        ASSERT_TRUE(expected);
        EXPECT_EQ(f.State(), expected->state);
        EXPECT_EQ(moved.move.toStep, expected->outcome.toStep);
        EXPECT_EQ(moved.move.walkLength, 4);
        EXPECT_EQ(f.SeatToAct(), 1);
        // Seat 0 has had its turn: now it is refused.
        EXPECT_EQ(Do(f, Kind::Roll, 0).kind, FlowResult::Kind::Rejected);
    }
}

TEST(TurnFlow, ComputerSeatsPlayAWholeMatchThatTheirRecordReplaysAndTheSameSeedRepeats) {
    const auto play = [](uint64_t seed) {
        TurnFlow f = Flow({"easy", "normal", "random", "hard"}, seed);
        // A pass plays one computer intent, either a roll or a move, so a turn can take two
        // passes. The limit of 5000 ends the loop if a match never finishes, and the finished
        // check below then fails.
        for (int i = 0; i < 5000 && !f.State().Over(); ++i) {
            const int32_t seat = f.SeatToAct();
            // A person's intent on a computer seat is refused.
            EXPECT_EQ(Do(f, f.WaitsForRoll() ? Kind::Roll : Kind::Move, seat, 0).kind, FlowResult::Kind::Rejected);
            const FlowResult r = Do(f, Kind::ComputerTurn, seat);
            EXPECT_NE(r.kind, FlowResult::Kind::Rejected) << r.reason;
        }
        return f.Journal().Record();
    };
    const MatchRecord record = play(5);
    ASSERT_TRUE(record.finished);
    std::string error;
    // Rebuilding plays the recorded match again from its record alone and must arrive at a
    // finished state too.
    const auto rebuilt = MatchJournal::Rebuild(record, error);
    ASSERT_TRUE(rebuilt) << error;
    EXPECT_TRUE(rebuilt->State().Over());
    EXPECT_EQ(play(5), record);
    // Only the moves are compared, because the seed is part of the record and would make whole
    // records differ anyway.
    EXPECT_NE(play(6).moves, record.moves);
}

TEST(TurnFlow, TheComputerPicksWhatItsPolicyPicksFromTheChoiceStream) {
    TurnFlow f = Flow({"normal", ""});
    // The first ComputerTurn only rolls; the piece is chosen by the second one further down.
    ASSERT_EQ(Do(f, Kind::ComputerTurn, 0, -1, 6).kind, FlowResult::Kind::Rolled);
    const MatchState s = f.State();
    auto policy = match::model::PolicyRegistry::Make("normal");
    // The stream is made from the state alone, so the test can draw the same choices as the flow
    // without sharing a generator with it.
    auto stream = TurnFlow::ChoiceStream(s);
    const int32_t expected = policy->Choose(s, f.Rules(), match::model::MatchModel::LegalMoves(s, f.Rules()), stream);
    // Asked before the turn is played: the move below must still pick the same piece, so asking
    // may not use up the choice.
    EXPECT_EQ(f.ComputerChoice(), expected);
    const FlowResult moved = Do(f, Kind::ComputerTurn, 0);
    ASSERT_EQ(moved.kind, FlowResult::Kind::Moved);
    EXPECT_EQ(moved.move.mover.piece, expected);
}

TEST(TurnFlow, UndoTakesBackThePersonsMoveOnlyForThatSeatAndOnlyWhenTheTableAllowsIt) {
    TurnFlow f = Flow({"", "easy"});
    ASSERT_NO_FATAL_FAILURE(Turn(f, 3, 0));
    const MatchState afterPersonsMove = f.State();
    // The computer's turn, then the person's turn again.
    for (int i = 0; i < 20 && f.SeatToAct() == 1; ++i) {
        // An easy seat may need several intents, a roll, a move and perhaps further rolls, before
        // the turn returns to seat 0. The limit of 20 keeps the loop finite.
        ASSERT_NE(Do(f, Kind::ComputerTurn).kind, FlowResult::Kind::Rejected);
    }
    ASSERT_EQ(f.SeatToAct(), 0);
    // Makes sure that the computer really changed something, so the undo has more to take back
    // than the person's own move.
    ASSERT_NE(f.State(), afterPersonsMove);
    EXPECT_EQ(Do(f, Kind::Undo, 1).kind, FlowResult::Kind::Rejected);
    const FlowResult undone = Do(f, Kind::Undo, 0);
    ASSERT_EQ(undone.kind, FlowResult::Kind::Undone) << undone.reason;
    // The person's 3 waits again, never re-rolled.
    EXPECT_EQ(f.State().seat, 0);
    EXPECT_EQ(f.State().pips, 3);
    // Playing the same piece on the restored 3 must land where it landed the first time.
    EXPECT_EQ(Do(f, Kind::Move, 0, 0).move.toStep, afterPersonsMove.Step(0, 0));

    TurnFlow strict = Flow({"", ""}, 21, false);
    ASSERT_NO_FATAL_FAILURE(Turn(strict, 3, 0));
    const MatchState before = strict.State();
    EXPECT_EQ(Do(strict, Kind::Undo).kind, FlowResult::Kind::Rejected);
    EXPECT_EQ(strict.State(), before);
}

}  // namespace
