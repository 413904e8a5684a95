#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchTable.hpp"
#include "core/utils/Random.hpp"
#include "engine/input/Keys.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/GameView.hpp"
#include "match/Piece.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::CurrentTable;
using matchtest::MatchTable;

match::Table TableOf(const char* text) {
    auto parsed = match::TableOption::Parse(text);
    EXPECT_TRUE(parsed.table) << parsed.error;
    return parsed.table.value_or(match::Table::Seed());
}

// The tables play at the Fast speed (after the engine is up: the speed is a preference), so the runs stay short.
struct ComputerTurnsTest : ::testing::Test {
    void TearDown() override {
        CurrentTable::Reset();
        core::Random::Unfix();
        match::GameData::Instance()->winColor = match::ColorEnum::Yellow;
        match::GameData::Instance()->gameState = match::GameState::None;
    }
};

TEST_F(ComputerTurnsTest, AllComputerTablesPlayThemselvesToAWinnerShowingOnlyTheirColours) {
    for (const char* text : {"yellow=easy,red=normal", "yellow=normal,blue=easy,green=normal",
                             "yellow=easy,blue=normal,red=easy,green=normal"}) {
        SCOPED_TRACE(text);
        const match::Table table = TableOf(text);
        CurrentTable::SetForRun(table);
        MatchTable t(0.05f);
        match::GameSpeed::Set(match::GameSpeed::Speed::Fast);
        t.EnterGame();
        match::GameManager* m = t.Manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetTable(), table);
        for (match::Piece* p : t.AllPieces())
            EXPECT_EQ(p->GetNode()->ActiveSelf(), table.SeatOf(p->color).has_value()) << p->GetNode()->Name();
        ASSERT_TRUE(t.RunUntil([&] { return t.Over(); }, 4000)) << "the computers stalled";
        EXPECT_GE(m->State().winner, 0);
        EXPECT_LT(m->State().winner, static_cast<int>(table.seats.size()));
    }
}

TEST_F(ComputerTurnsTest, TapsDuringAComputerTurnDoNothing) {
    CurrentTable::SetForRun(TableOf("yellow=normal,red=normal"));
    MatchTable t(0.05f);
    match::GameSpeed::Set(match::GameSpeed::Speed::Fast);
    t.EnterGame();
    match::GameManager* m = t.Manager();
    ASSERT_NE(m, nullptr);
    // The die waits in a computer's corner without taking taps, and the marked piece takes none either.
    ASSERT_TRUE(
        t.RunUntil([&] { return m->dice->ActiveInHierarchy() && m->State().pips == 0 && m->ComputerTurn(); }, 10));
    EXPECT_FALSE(m->CanRollDice());
    const auto before = m->State();
    t.Tap(m->dice.Get());
    t.Frames(1);
    EXPECT_EQ(m->State().pips, before.pips);
    ASSERT_TRUE(t.RunUntil([&] { return !t.Highlighted().empty(); }, 30));
    const auto marked = m->State();
    for (match::Piece* p : t.Highlighted()) t.Tap(p->GetNode());
    t.Frames(1);
    EXPECT_EQ(m->State().steps, marked.steps) << "a tap moved the computer's piece";
}

TEST_F(ComputerTurnsTest, TheSameSeedPlaysTheSameMatch) {
    auto play = [&] {
        core::Random::FixSeed(4242);
        CurrentTable::SetForRun(TableOf("yellow=easy,blue=normal,red=normal"));
        MatchTable t(0.05f);
        match::GameSpeed::Set(match::GameSpeed::Speed::Fast);
        t.EnterGame();
        std::vector<std::string> log;
        t.Manager()->onMoveEnded = [&](const match::model::Outcome& o) {
            log.push_back(std::to_string(o.mover.seat) + ":" + std::to_string(o.mover.piece) + ":" +
                          std::to_string(o.toStep));
        };
        EXPECT_TRUE(t.RunUntil([&] { return t.Over(); }, 4000));
        return log;
    };
    const auto first = play();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(play(), first);
}

// A computer's turn at Normal is as quick as a person's at Fast; a person may skip the computers' turns: they
// then play at once up to the person's next turn, with the very moves they would have made. The S key does what
// the button does, and nothing while the button is not shown.
TEST_F(ComputerTurnsTest, SkippingPlaysTheComputersTurnsAtOnceWithTheSameMoves) {
    using match::GameSpeed;
    EXPECT_EQ(GameSpeed::Factor(GameSpeed::Speed::Normal, true, false), GameSpeed::Factor(GameSpeed::Speed::Fast));
    EXPECT_LT(GameSpeed::Factor(GameSpeed::Speed::Fast, true, false),
              GameSpeed::Factor(GameSpeed::Speed::Normal, true, false))
        << "Fast stays faster";
    struct Run {
        match::model::MatchState atPersonsTurn;
        double seconds = 0;
    };
    enum class Skip { No, ByTap, ByKey };
    auto play = [&](Skip skip) {
        CurrentTable::SetForRun(TableOf("yellow=person,blue=normal,red=easy,green=hard"));
        core::Random::FixSeed(5);
        MatchTable t(0.05f);
        match::GameView* view = t.EnterGame();
        match::GameManager* m = t.Manager();
        Run run;
        if (!view || !m) return run;
        // Up to the computers' first turn after the person has played once.
        EXPECT_TRUE(t.RunUntil(
            [&] {
                if (t.WaitingForRoll() && !m->ComputerTurn()) t.Roll(2);
                return m->ComputerTurn() && m->State().seat != 0 && m->State().die.counter > 2;
            },
            60));
        t.Frames(1);
        engine::Node* button = view->SkipButton();
        EXPECT_TRUE(button && button->ActiveSelf()) << "the skip button shows while computers play";
        const std::string line = m->Feel()->Line();
        EXPECT_TRUE(line.empty() || line.find(" plays") != std::string::npos || line == "Roll again" ||
                    line == "No move")
            << "a computer's turn is said by its name: " << line;
        if (skip == Skip::ByTap && button) t.Tap(button);
        if (skip == Skip::ByKey) t.Engine().Keys().Press({engine::Key::S, false});
        const double step = 0.05;
        for (; run.seconds < 60 && !(t.WaitingForRoll() && !m->ComputerTurn()); run.seconds += step) t.Frames(1);
        run.atPersonsTurn = m->State();
        EXPECT_FALSE(button->ActiveSelf()) << "gone on the person's turn";
        EXPECT_FALSE(GameSpeed::Skipping()) << "the person's turn ends the skip";
        t.Engine().Keys().Press({engine::Key::S, false});
        EXPECT_FALSE(GameSpeed::Skipping()) << "S on the person's own turn skips nothing";
        return run;
    };
    const Run watched = play(Skip::No);
    for (const Skip how : {Skip::ByTap, Skip::ByKey}) {
        SCOPED_TRACE(how == Skip::ByTap ? "SKIP tapped" : "S pressed");
        const Run skipped = play(how);
        EXPECT_EQ(skipped.atPersonsTurn, watched.atPersonsTurn) << "the computers made the same moves";
        EXPECT_LT(skipped.seconds * 4, watched.seconds)
            << "skipped " << skipped.seconds << " s, watched " << watched.seconds;
    }
}

}  // namespace
