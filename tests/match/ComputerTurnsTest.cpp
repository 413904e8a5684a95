#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchTable.hpp"
#include "core/utils/Random.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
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

}  // namespace
