#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/utils/Random.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/GameView.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/record/MatchRecorder.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

namespace {

using match::CurrentTable;
using match::model::MatchState;
using matchtest::MatchTable;

struct UndoTest : ::testing::Test {
    void TearDown() override {
        CurrentTable::Reset();
        core::Random::Unfix();
        match::GameData::Instance()->gameState = match::GameState::None;
    }
};

// On the board: a person's move and the computer's moves after it are taken back at the person's next turn;
// the face of that turn waits again with its pieces highlighted, and the button is there only when allowed.
TEST_F(UndoTest, TheBoardTakesBackToThePersonsRollOnlyWhenTheTableAllowsIt) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "undo allowed" : "undo switched off");
        auto table = match::TableOption::Parse("yellow=person,red=normal").table.value();
        table.rules = table.rules.With(match::model::RuleOption::QuickStart);  // the person moves from the start
        table.allowUndo = allowed;
        CurrentTable::SetForRun(table);
        core::Random::FixSeed(12);
        MatchTable t(0.05f);
        match::GameSpeed::Set(match::GameSpeed::Speed::Fast);
        match::GameView* view = t.EnterGame();
        match::GameManager* m = t.Manager();
        ASSERT_TRUE(view && m);
        // The person's turn with a roll to play: remember it, play it, let the computer play.
        ASSERT_TRUE(t.RunUntil(
            [&] {
                if (t.WaitingForRoll() && !m->ComputerTurn()) t.Roll();
                return t.Choosing();
            },
            60));
        const MatchState afterRoll = m->State();
        m->DealPiece(t.Highlighted().front());
        ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll() && !m->ComputerTurn(); }, 120));
        ASSERT_NE(m->State(), afterRoll);
        t.Frames(1);

        engine::Node* button = view->undoBtn.Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ActiveSelf(), allowed);
        EXPECT_EQ(view->Recorder()->CanUndo(*m), allowed);
        const MatchState before = m->State();
        if (!allowed) {
            EXPECT_FALSE(view->Recorder()->Undo(*m));
            EXPECT_EQ(m->State(), before);
            continue;
        }
        t.Tap(button);
        t.Frames(2);
        EXPECT_EQ(m->State(), afterRoll) << "the person's face waits again, the draws where they stood";
        EXPECT_TRUE(t.Choosing());
        EXPECT_EQ(m->currDiceIndex, afterRoll.pips - 1) << "the die shows the kept face";
        EXPECT_FALSE(m->Feel()->DieWaiting()) << "the kept face is shown plainly, not greyed as a die to roll";
        EXPECT_EQ(m->Feel()->Line(), "Move taken back");
        // The record on disk is the undone one: continuing would start from here.
        match::RecordStore store(t.Engine().GetPrefs().File().parent_path(), &t.Engine().Saves());
        const auto saved = match::MatchRecorder::LoadSaved(store);
        ASSERT_TRUE(saved.journal);
        EXPECT_EQ(saved.journal->State(), afterRoll);
    }
}

}  // namespace
