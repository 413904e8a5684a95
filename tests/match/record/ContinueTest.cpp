#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/MatchTable.hpp"
#include "core/utils/Random.hpp"
#include "match/DiceStats.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/Piece.hpp"
#include "match/record/MatchRecorder.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"
#include "ui/BaseView.hpp"
#include "ui/UIManager.hpp"

namespace {

using match::CurrentTable;
using match::model::MatchState;
using matchtest::MatchTable;

constexpr float Step = 0.05f;

match::Table TableOf(const char* text) {
    auto parsed = match::TableOption::Parse(text);
    EXPECT_TRUE(parsed.table) << parsed.error;
    return parsed.table.value_or(match::Table::Seed());
}

struct ContinueTest : ::testing::Test {
    void TearDown() override {
        CurrentTable::Reset();
        core::Random::Unfix();
        match::GameData::Instance()->gameState = match::GameState::None;
    }
};

// One step of a person's play that any two runs in the same state make alike: roll the die's own draw, or move
// the first highlighted piece. Computers play by themselves.
void PlayOn(MatchTable& t) {
    if (t.WaitingForRoll()) {
        t.Roll();
    } else if (t.Choosing()) {
        // Straight to the controller: a tap may land on a piece stacked over the chosen one.
        t.Manager()->DealPiece(t.Highlighted().front());
        t.Frames(1);
    } else {
        t.Frames(1);
    }
}

MatchState PlayToTheEnd(MatchTable& t) {
    EXPECT_TRUE(t.RunUntil(
        [&] {
            PlayOn(t);
            return t.Over();
        },
        20000))
        << "the match never ended";
    return t.Manager()->State();
}

void Continue(MatchTable& t) {
    ui::UIManager::inst->EnterView("GameView", {std::string(match::GameView::ContinueArg)});
    t.Run(ui::BaseView::AnimTime + t.step);
}

// Quit at a moment of the match (the engine goes, as when the window closes), start again over the same data
// folder and continue: the board holds the very state it was left in, and the match ends as it would have.
TEST_F(ContinueTest, AMatchLeftAtAnyMomentContinuesToTheSameEnd) {
    struct Case {
        const char* name;
        const char* table;
        std::function<void(MatchTable&)> playUntilQuit;
    };
    const std::vector<Case> cases = {
        {"after a roll, before the move", "yellow=person,red=person",
         [](MatchTable& t) {
             for (int i = 0; i < 6; ++i) PlayOn(t);
             ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll(); }, 30));
             t.Roll(5);  // a six: something always moves
             ASSERT_TRUE(t.Choosing());
         }},
        {"in the middle of a walk", "yellow=person,blue=person,red=person",
         [](MatchTable& t) {
             ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll(); }, 5));
             t.Roll(5);
             t.Move(t.Highlighted().front());
             t.Roll(4);  // a five for the piece that is out
             t.Tap(t.Highlighted().front()->GetNode());
             t.Run(0.3);  // two of five steps
             ASSERT_FALSE(t.WaitingForRoll());
         }},
        {"at a computer's turn", "yellow=person,red=normal",
         [](MatchTable& t) {
             ASSERT_TRUE(t.RunUntil(
                 [&] {
                     PlayOn(t);
                     return t.Manager()->ComputerTurn() && t.Manager()->State().steps[4] != 0;
                 },
                 2000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data, reference;
        core::Random::FixSeed(31);
        CurrentTable::SetForRun(TableOf(c.table));
        MatchState left;
        std::array<match::DiceStats::Counts, 4> rolled{};
        {
            MatchTable t(Step, data.Path());
            t.EnterGame();
            c.playUntilQuit(t);
            if (HasFatalFailure()) return;
            left = t.Manager()->State();
            for (size_t c = 0; c < rolled.size(); ++c)
                rolled[c] = match::DiceStats::Instance().ThisMatch(static_cast<match::ColorEnum>(c));
        }
        MatchState end;
        {
            // The same match, not left: where it would have ended.
            core::Random::FixSeed(31);
            MatchTable t(Step, reference.Path());
            t.EnterGame();
            c.playUntilQuit(t);
            if (HasFatalFailure()) return;
            ASSERT_EQ(t.Manager()->State(), left) << "the cases play alike";
            end = PlayToTheEnd(t);
        }
        // Another table stored meanwhile: the continued match keeps its own.
        CurrentTable::SetForRun(TableOf("green=person,blue=easy"));
        core::Random::FixSeed(99);
        MatchTable t(Step, data.Path());
        Continue(t);
        ASSERT_NE(t.Manager(), nullptr);
        EXPECT_EQ(t.Manager()->State(), left);
        EXPECT_EQ(t.Manager()->GetTable(), TableOf(c.table));
        t.Run(1.1);  // the first turn is dealt
        if (left.pips != 0) {
            EXPECT_FALSE(t.Manager()->Feel()->DieWaiting()) << "the waiting face is shown plainly";
        }
        // The reference match counted its own rolls; a new run would know none: the record gives them back.
        for (size_t k = 0; k < rolled.size(); ++k)
            EXPECT_EQ(match::DiceStats::Instance().ThisMatch(static_cast<match::ColorEnum>(k)), rolled[k])
                << "this match's dice counts of " << match::ColorName(static_cast<match::ColorEnum>(k));
        EXPECT_EQ(PlayToTheEnd(t), end);
        match::RecordStore store(data.Path());
        EXPECT_FALSE(store.LoadCurrent().record) << "a finished match is nothing to continue";
        std::string error;
        EXPECT_TRUE(match::RecordStore::ReadFile(store.LastFile(), error)) << error;
    }
}

}  // namespace
