#include <gtest/gtest.h>

#include <vector>

#include "core/utils/Random.hpp"
#include "match/GameManager.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/MatchTable.hpp"
#include "match/OnTheBoard.hpp"
#include "match/Piece.hpp"
#include "match/model/MatchModel.hpp"

// The controller over the match model: a state laid out at once, the rules a table chose, and the outcome of
// each move told to its listeners.

using match::ColorEnum;
using match::Piece;
using match::model::MatchState;
using match::model::RuleOption;
using match::model::RuleSet;
using matchtest::MatchTable;

namespace {

class GameManagerModel : public matchtest::OnTheBoard {
protected:
    GameManagerModel() : OnTheBoard(31) {}
};

TEST_F(GameManagerModel, ShowsAStateAtOnceAndPlaysOnFromIt) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Yellow));
    MatchState s = m->State();
    s.steps = {10, 10, 9, 0, 48, 0, 0, 0, 0, 0, 0, 57};  // a Yellow pair, Yellow and Blue on safe cell 9, Red home
    ASSERT_TRUE(m->ShowState(s, {}));
    EXPECT_EQ(m->State(), s);
    EXPECT_EQ(matchtest::StepOf(P(ColorEnum::Yellow, 0)), 10);
    EXPECT_EQ(matchtest::CellOf(P(ColorEnum::Blue, 0)), 9);
    for (Piece* p :
         {P(ColorEnum::Yellow, 0), P(ColorEnum::Yellow, 1), P(ColorEnum::Yellow, 2), P(ColorEnum::Blue, 0)}) {
        EXPECT_NE(p->StackOffset(), engine::Vec3{}) << p->GetNode()->Name() << " shares its cell";
        EXPECT_EQ(p->GetNode()->LocalPosition(), Cell(p) + p->StackOffset()) << p->GetNode()->Name();
    }
    EXPECT_EQ(P(ColorEnum::Red, 3)->GetNode()->LocalScale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(matchtest::StepOf(P(ColorEnum::Red, 3)), 57);

    // The next turn plays from the shown state: a 3 takes a Yellow piece from step 10 to 13.
    m->DealCurrRound({});
    ASSERT_NO_FATAL_FAILURE(table.Roll(2));
    EXPECT_EQ(table.Highlighted().size(), 3u);
    ASSERT_NO_FATAL_FAILURE(table.Move(P(ColorEnum::Yellow, 1)));
    EXPECT_EQ(matchtest::StepOf(P(ColorEnum::Yellow, 1)), 13);
    EXPECT_EQ(m->State().Step(0, 1), 13);
}

TEST_F(GameManagerModel, AStateThatDoesNotFitTheTableChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Yellow));
    const MatchState before = m->State();
    std::vector<MatchState> bad(4, before);
    bad[0].seats = *match::model::Seats::Of(std::array{0, 2});  // two seats on a four-seat board
    bad[1].seats.colors = {1, 0, 2, 3};                         // other colours
    bad[2].steps[0] = 60;                                       // past the finish
    bad[3].steps = {5, 0, 0, 0, 0, 0, 0, 0, 31};                // Yellow and Red resting on ordinary cell 5
    for (const MatchState& s : bad) {
        EXPECT_FALSE(m->ShowState(s, {})) << s;
        EXPECT_EQ(m->State(), before);
        EXPECT_EQ(matchtest::StepOf(P(ColorEnum::Yellow, 0)), 0);
    }
}

TEST_F(GameManagerModel, ListenersHearEachRollAndMoveWithItsOutcome) {
    std::vector<std::string> heard;
    m->onRolled = [&](const match::model::RollOutcome& r) { heard.push_back("roll " + std::to_string(r.pips)); };
    m->onMoveStarted = [&](const match::model::Outcome& o) {
        heard.push_back("start " + std::to_string(o.fromStep) + "->" + std::to_string(o.toStep) + " walk " +
                        std::to_string(o.walkLength));
    };
    m->onMoveEnded = [&](const match::model::Outcome& o) {
        heard.push_back("end captured " + std::to_string(o.captureCount) + ", victim at " +
                        std::to_string(matchtest::StepOf(P(ColorEnum::Red, 0))));
    };
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Blue));
    heard.clear();
    table.Place(P(ColorEnum::Blue, 0), 3);  // ring cell 16
    table.Place(P(ColorEnum::Red, 0), 46);  // Red's step 46 is ring cell 20
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(ColorEnum::Blue, 0)));
    EXPECT_EQ(heard, (std::vector<std::string>{"roll 4", "start 3->7 walk 4", "end captured 1, victim at 0"}))
        << "the capture is done when the end is told";
}

TEST_F(GameManagerModel, TheNextMatchPlaysTheRulesSetForIt) {
    const RuleSet next = RuleSet{}.With(RuleOption::QuickStart).With(RuleOption::CaptureRollsAgain);
    m->SetRuleOptions(next);
    EXPECT_EQ(m->RuleOptions(), RuleSet{}) << "the match in progress keeps its rules";
    // The game view starts every match with the table's rules, so the table holds them too.
    match::Table withRules = match::CurrentTable::Get();
    withRules.rules = next;
    match::CurrentTable::SetForRun(withRules);
    table.Replay();
    match::CurrentTable::Reset();
    table.Run(1.1);
    EXPECT_TRUE(m->RuleOptions().Has(RuleOption::QuickStart));
    for (ColorEnum c : {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green}) {
        EXPECT_EQ(matchtest::StepOf(P(c, 0)), 1) << "quick start: one piece on the start cell";
        EXPECT_EQ(P(c, 0)->GetNode()->LocalPosition(), Cell(P(c, 0)));
        EXPECT_EQ(matchtest::StepOf(P(c, 1)), 0);
    }
    // A capture now rolls again: Yellow from its start cell onto Blue at cell 5.
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Yellow));
    table.Place(P(ColorEnum::Blue, 1), 44);  // Blue's step 44 is ring cell 5
    const int32_t seat = m->CurrPlayerIndex();
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));
    ASSERT_NO_FATAL_FAILURE(table.Move(P(ColorEnum::Yellow, 0)));
    EXPECT_EQ(matchtest::StepOf(P(ColorEnum::Blue, 1)), 0);
    EXPECT_EQ(m->CurrPlayerIndex(), seat) << "the capture gave another roll";
}

}  // namespace
