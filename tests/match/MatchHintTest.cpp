/*
 * Exercises move hints on a live board. Each hint test lays out a position, rolls a chosen face,
 * then asks by key, by button or through Ask(), and looks at the result in three places: the hint
 * object, the nodes under the view, and the match state, which asking must leave unchanged. The
 * expected move is worked out separately with MoveHint::For from a copy of the same state. The
 * hint settings for the table and for threading outlive a test, so whatever a test changes there
 * is put back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/input/Keys.hpp"
#include "match/GameView.hpp"
#include "match/MatchHint.hpp"
#include "match/MatchResult.hpp"
#include "match/OnTheBoard.hpp"
#include "match/flow/TurnFlow.hpp"
#include "match/players/HardPolicy.hpp"
#include "match/players/MoveHint.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::ColorEnum;
using match::MatchHint;
using match::players::ExpertPolicy;
using matchtest::StepOf;

// Given both to the hint under test and to the direct MoveHint::For calls. The two must search
// under the same limits, or the comparison of the chosen pieces would prove nothing.
constexpr ExpertPolicy::Budget Uncapped{match::players::HardPolicy::Depth, 48, 8, 1e9};

// Depth first, and a node counts only while it is active in the hierarchy. A null result therefore
// means absent or hidden, so the checks that marks are gone hold either way.
engine::Node* Find(engine::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->Name() == name && n->ActiveInHierarchy()) return n;
    for (const auto& c : n->Children())
        if (engine::Node* f = Find(c.get(), name)) return f;
    return nullptr;
}

class MatchHintTest : public matchtest::OnTheBoard {
protected:
    void SetUp() override {
        OnTheBoard::SetUp();
        hint = table.View()->Hint();
        ASSERT_NE(hint, nullptr);
        hint->budget = Uncapped;
    }
    // One test seats a table of its own through CurrentTable. Resetting it here keeps that choice
    // from reaching the next test, even when the test stopped early at an ASSERT.
    void TearDown() override {
        match::CurrentTable::Reset();
        OnTheBoard::TearDown();
    }
    // Runs one frame after the press, and the callers read Shown() straight away. That works while
    // the hint is worked out within the frame; the test with a thread polls instead.
    void PressH() {
        table.Engine().Keys().Press({engine::Key::H, false});
        table.Frames(1);
    }
    // A button that does not exist counts as not shown, so callers need no null check of their
    // own.
    bool ButtonShown() const { return hint->Button() && hint->Button()->ActiveInHierarchy(); }
    engine::Node* Root() const { return table.View()->GetNode(); }

    MatchHint* hint = nullptr;
};

TEST_F(MatchHintTest, TheKeyMarksTheExpertsMoveAndSaysWhyWithoutChangingTheMatch) {
    // With a six there is a real choice: Yellow0 can go from step 5 to 11, or one of the three
    // pieces still in the yard can come out.
    ASSERT_NO_FATAL_FAILURE(Setup(ColorEnum::Yellow, {{P(ColorEnum::Yellow, 0), 5}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));  // a six: Yellow0 on, or a piece out of the yard
    table.Frames(1);
    ASSERT_TRUE(hint->Available());
    EXPECT_TRUE(ButtonShown());
    // Copied before the key is pressed. It feeds the expected hint, including the random stream
    // derived from it, and later shows that asking left the match as it was.
    const match::model::MatchState before = m->State();
    const auto expected =
        match::players::MoveHint::For(before, m->RuleOptions(), match::TurnFlow::ChoiceStream(before), Uncapped);
    ASSERT_TRUE(expected.has_value());

    PressH();
    const auto shown = hint->Shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->piece, expected->piece);
    EXPECT_EQ(m->State(), before) << "asking plays nothing and draws nothing";
    EXPECT_TRUE(table.Choosing()) << "the choice is still the person's";
    engine::Node* ring = Find(Root(), "HintRing");
    ASSERT_NE(ring, nullptr);
    // Seat 0 is Yellow. The ring hangs under the piece's own node, so finding its parent tells
    // which piece is marked.
    EXPECT_EQ(ring->Parent(), m->Placer().PieceAt({0, static_cast<uint8_t>(expected->piece)})->GetNode());
    EXPECT_NE(Find(Root(), "HintTarget"), nullptr);
    // The line counts pieces from one while the hint counts from zero: piece 0 reads as "Hint:
    // piece 1".
    EXPECT_NE(m->Feel()->Line().find("Hint: piece " + std::to_string(expected->piece + 1)), std::string::npos)
        << m->Feel()->Line();
    EXPECT_NE(m->Feel()->Line().find(std::string(match::players::MoveHint::Word(expected->reason))), std::string::npos);

    PressH();  // the same position again: one hint
    // Used() is indexed by seat. Asking again about an unchanged position must not raise the
    // count.
    EXPECT_EQ(hint->Used()[0], 1);

    // The move the hint named is played; the marks go with the position they were for.
    table.Move(m->Placer().PieceAt({0, static_cast<uint8_t>(expected->piece)}));
    EXPECT_EQ(Find(Root(), "HintRing"), nullptr);
    EXPECT_EQ(Find(Root(), "HintTarget"), nullptr);
    EXPECT_FALSE(hint->Shown().has_value());
    EXPECT_EQ(hint->Used()[0], 1);
}

TEST_F(MatchHintTest, OnAThreadOfItsOwnTheSameHintArrivesInALaterFrame) {
    ASSERT_NO_FATAL_FAILURE(Setup(ColorEnum::Yellow, {{P(ColorEnum::Yellow, 0), 5}, {P(ColorEnum::Yellow, 1), 20}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));
    table.Frames(1);
    const match::model::MatchState before = m->State();
    const auto expected =
        match::players::MoveHint::For(before, m->RuleOptions(), match::TurnFlow::ChoiceStream(before), Uncapped);
    ASSERT_TRUE(expected.has_value());
    // Switched on only now, after the expected move has been computed on the test's own thread.
    MatchHint::SetOffThread(true);
    // The answer is kept and asserted after the loop. An ASSERT here would leave the test before
    // SetOffThread(false) and pass the setting on to later tests.
    const bool asked = hint->Ask();
    // The limit is wall-clock time because the thread works in real time, while frames advance
    // only the simulated clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hint->Shown() && std::chrono::steady_clock::now() < until) {
        // Frames must go on while waiting, as the finished hint is taken up by a later frame; the
        // short sleep leaves the thread room to work.
        table.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MatchHint::SetOffThread(false);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(hint->Shown().has_value()) << "the expert's thread never answered";
    EXPECT_EQ(hint->Shown()->piece, expected->piece);
    EXPECT_FALSE(hint->Thinking());
    EXPECT_EQ(m->State(), before);
}

TEST_F(MatchHintTest, TheButtonShowsOnlyWhenThereIsAChoiceAndTapsLikeTheKey) {
    ASSERT_NO_FATAL_FAILURE(Setup(ColorEnum::Yellow, {{P(ColorEnum::Yellow, 0), 5}, {P(ColorEnum::Yellow, 1), 20}}));
    EXPECT_FALSE(ButtonShown()) << "the die is still to roll";
    PressH();
    EXPECT_EQ(hint->Used()[0], 0) << "H does nothing before the roll";
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));  // a three: the two pieces on the ring may move
    table.Frames(1);
    ASSERT_TRUE(ButtonShown());
    table.Tap(hint->Button());
    table.Frames(1);
    EXPECT_TRUE(hint->Shown().has_value());
    EXPECT_EQ(hint->Used()[0], 1);
    table.Move(m->Placer().PieceAt({0, static_cast<uint8_t>(hint->Shown()->piece)}));
    // Blue's turn: one of its pieces may leave on a six, and only one.
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));
    table.Frames(1);
    EXPECT_FALSE(ButtonShown()) << "four pieces in the yard are no choice";
    PressH();
    // Index 1 is Blue's seat; a press without a choice must not be charged to it.
    EXPECT_EQ(hint->Used()[1], 0);
}

TEST_F(MatchHintTest, WithHintsSwitchedOffThereIsNoButtonAndTheKeyDoesNothing) {
    match::Table off = *match::TableOption::Parse("yellow=person,blue=person,red=person,green=person").table;
    off.hints = false;
    // Has to come before Replay(), since a match already seated keeps the table it began with.
    match::CurrentTable::SetForRun(off);
    table.Replay();  // the next match seats the table as it is now
    ASSERT_FALSE(hint->Enabled());
    // The same position and face as in the first test, where a hint was available, so only the
    // switch can explain its absence here.
    ASSERT_NO_FATAL_FAILURE(Setup(ColorEnum::Yellow, {{P(ColorEnum::Yellow, 0), 5}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(5));
    table.Frames(1);
    EXPECT_FALSE(hint->Available());
    EXPECT_FALSE(ButtonShown());
    const match::model::MatchState before = m->State();
    PressH();
    EXPECT_FALSE(hint->Shown().has_value());
    EXPECT_EQ(Find(Root(), "HintRing"), nullptr);
    EXPECT_EQ(hint->Used()[0], 0);
    EXPECT_EQ(m->State(), before);
}

TEST_F(MatchHintTest, HintsUsedAreInTheResultOfTheMatch) {
    // Step 57 is home. A two takes Yellow2 from 55 to exactly 57 or Yellow3 from 50 to 52, so
    // there is a choice to ask about.
    ASSERT_NO_FATAL_FAILURE(Setup(ColorEnum::Yellow, {{P(ColorEnum::Yellow, 0), 57},
                                                      {P(ColorEnum::Yellow, 1), 57},
                                                      {P(ColorEnum::Yellow, 2), 55},
                                                      {P(ColorEnum::Yellow, 3), 50}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(1));  // a two: Yellow2 home, or Yellow3 on
    PressH();
    ASSERT_EQ(hint->Used()[0], 1);
    table.Move(P(ColorEnum::Yellow, 2));
    ASSERT_EQ(StepOf(P(ColorEnum::Yellow, 2)), 57);
    // Then Yellow3 home with a six and a one, no choice left to hint at.
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Yellow));
    // Faces count from zero: 5 is a six and takes Yellow3 from 50 to 56, then 0 is a one and takes
    // it to 57. The six keeps the turn, so no TurnTo is needed in between.
    for (int face : {5, 0}) {
        ASSERT_NO_FATAL_FAILURE(table.Roll(face));
        if (table.Choosing()) table.Move(P(ColorEnum::Yellow, 3));
    }
    ASSERT_TRUE(table.RunUntil([&] { return table.Over(); }, 10));
    table.Frames(2);
    const match::MatchResult& result = match::MatchResult::Last();
    ASSERT_FALSE(result.rows.empty());
    EXPECT_EQ(result.rows[0].color, ColorEnum::Yellow);
    EXPECT_EQ(result.rows[0].hints, 1);
    for (size_t i = 1; i < result.rows.size(); ++i) EXPECT_EQ(result.rows[i].hints, 0) << result.rows[i].name;
    EXPECT_FALSE(result.record.has_value()) << "a match from a position laid out by hand has no review";
}

}  // namespace
