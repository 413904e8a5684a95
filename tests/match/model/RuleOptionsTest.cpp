/*
 * Shows what each rule option changes by playing one position twice, under the plain rules and
 * with that option alone, and comparing short texts. YellowToRoll sets the position, and Turn
 * forces a face, plays a piece and puts the outcome into words. Later tests carry the state from
 * one Roll and Apply to the next, to follow places and rows of sixes over several turns. The last
 * one turns rule sets into text and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/model/MatchModel.hpp"

// Each rule option against the plain rules, on the position where it makes a difference.

using namespace match::model;

namespace {

// Yellow (seat 0) to roll at a four-seat table; `steps` seat by seat.
MatchState YellowToRoll(std::array<uint8_t, 16> steps, uint8_t sixes = 0) {
    // Drawing seat 3 makes seat 0 the one to roll. The steps are then replaced as a whole, and
    // sixes says how many sixes in a row the seat has already thrown.
    MatchState s = MatchModel::Start(Seats{}, {}, 3, 3);
    s.steps = steps;
    s.sixes = sixes;
    return s;
}

// Rolls `pips` for Yellow and, when a move waits, plays `piece`; what happened, in words.
std::string Turn(const MatchState& s, const RuleSet& rules, int32_t pips, int32_t piece) {
    // The face is forced, so the text depends only on position, rules and piece. It starts with
    // the number of legal moves, and a pass ends it early with the reason and the next seat.
    const auto rolled = MatchModel::Roll(s, rules, pips);
    std::string out = "moves " + std::to_string(rolled.outcome.moves.Size());
    if (rolled.outcome.passed != PassReason::None) {
        out += rolled.outcome.passed == PassReason::ThirdSix ? ", third six" : ", no move";
        return out + ", next " + std::to_string(rolled.state.seat);
    }
    const auto applied = MatchModel::Apply(rolled.state, rules, piece);
    // No expected text contains this word, so a case whose move is refused fails with a readable
    // difference.
    if (!applied) return out + ", refused";
    const Outcome& o = applied->outcome;
    out += ", to " + std::to_string(o.toStep) + ", captured " + std::to_string(o.captureCount) + ", stack " +
           std::to_string(o.stackSize) + ", next " + std::to_string(o.nextSeat);
    return out;
}

// The position is built inside play, not stored beside it, because some options act in Start and
// need the rules before there is a state.
struct OptionCase {
    const char* what;
    RuleOption option;
    std::function<std::string(const RuleSet&)> play;
    std::string plain, withOption;
};

TEST(RuleOptions, EachOptionChangesTheOutcomeOfItsCase) {
    // Red's step 39 is ring cell 13; Blue's step 48 is the safe cell 9.
    const std::vector<OptionCase> cases = {
        {"a capture rolls again", RuleOption::CaptureRollsAgain,
         [](const RuleSet& r) {
             // Entry 8 is Red's piece 0. Yellow walks from 10 to 13 and lands on it; the capture
             // happens under both rule sets, and only the next seat differs.
             return Turn(YellowToRoll({10, 0, 0, 0, 0, 0, 0, 0, 39}), r, 3, 0);
         },
         "moves 1, to 13, captured 1, stack 1, next 1", "moves 1, to 13, captured 1, stack 1, next 0"},
        {"a finish rolls again", RuleOption::FinishRollsAgain,
         [](const RuleSet& r) { return Turn(YellowToRoll({54}), r, 3, 0); },
         "moves 1, to 57, captured 0, stack 0, next 1", "moves 1, to 57, captured 0, stack 0, next 0"},
        {"a third six in a row loses the turn", RuleOption::ThirdSixLosesTurn,
         [](const RuleSet& r) { return Turn(YellowToRoll({20}, 2), r, 6, 0); },
         "moves 4, to 26, captured 0, stack 1, next 0", "moves 0, third six, next 1"},
        {"a 1 leaves the yard", RuleOption::LeaveOnOne,
         [](const RuleSet& r) { return Turn(YellowToRoll({}), r, 1, 2); }, "moves 0, no move, next 1",
         "moves 4, to 1, captured 0, stack 1, next 1"},
        {"a roll past the finish cannot be played", RuleOption::ExactFinish,
         [](const RuleSet& r) { return Turn(YellowToRoll({54}), r, 5, 0); },
         "moves 1, to 55, captured 0, stack 1, next 1", "moves 0, no move, next 1"},
        {"safe cells protect no one", RuleOption::NoSafeCells,
         [](const RuleSet& r) {
             // Entry 4 is Blue's piece 0. Yellow's 6 + 3 = 9 is the cell it stands on: plain rules
             // stack the two, while without safe cells Blue is captured and Yellow stands alone.
             return Turn(YellowToRoll({6, 0, 0, 0, 48}), r, 3, 0);
         },
         "moves 1, to 9, captured 0, stack 2, next 1", "moves 1, to 9, captured 1, stack 1, next 1"},
        {"quick start puts a piece of each seat on its start cell", RuleOption::QuickStart,
         [](const RuleSet& r) {
             // The option acts in Start, so the text is simply the sixteen steps in a row. Each
             // seat's first piece, entries 0, 4, 8 and 12, is then on step 1.
             const MatchState s = MatchModel::Start(Seats{}, r, 3);
             std::string out;
             for (uint8_t step : s.steps) out += std::to_string(step);
             return out;
         },
         "0000000000000000", "1000100010001000"},
        {"a quick match plays two pieces a seat: two home win it", RuleOption::QuickMatch,
         [](const RuleSet& r) {
             // Start under the option puts pieces 2 and 3 of a seat on 57 from the beginning, as
             // seat 1's steps show. With Yellow's others on 56 and 57, a 1 brings the last one
             // home and wins. Under the plain rules pieces 2 and 3 are still in the yard, so the
             // match plays on.
             MatchState s = MatchModel::Start(Seats{}, r, 3);
             std::string out;
             for (int32_t p = 0; p < 4; ++p) out += std::to_string(s.Step(1, p)) + " ";
             // The seed drew the first seat, so Yellow is set by hand to make the roll below its
             // own.
             s.seat = 0;
             s.steps[0] = 56;
             s.steps[1] = 57;
             const auto rolled = MatchModel::Roll(s, r, 1);
             const auto applied = MatchModel::Apply(rolled.state, r, 0);
             return out + (applied && applied->state.Over() ? "won" : "plays on");
         },
         "0 0 0 0 plays on", "0 0 57 57 won"},
        {"playing for places goes on after the first home", RuleOption::PlayForPlaces,
         [](const RuleSet& r) {
             // The 1 brings Yellow's last piece home in both runs. Plain rules end the match there
             // and the seat stays 0; for places, the die goes on to seat 1.
             return Turn(YellowToRoll({56, 57, 57, 57}), r, 1, 0);
         },
         "moves 1, to 57, captured 0, stack 0, next 0", "moves 1, to 57, captured 0, stack 0, next 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.play(RuleSet{}), c.plain);
        EXPECT_EQ(c.play(RuleSet{}.With(c.option)), c.withOption);
    }
}

TEST(RuleOptions, ASixThatCannotBePlayedStillRollsAgain) {
    // With exact finishing a six may have no move; the seat keeps the die as after any six.
    const auto rolled = MatchModel::Roll(YellowToRoll({53, 57, 57, 57}), RuleSet{}.With(RuleOption::ExactFinish), 6);
    // 53 + 6 is 59, past the finish at 57, and the other three are home. The pass is therefore a
    // NoMove, yet the six is counted towards a row.
    EXPECT_EQ(rolled.outcome.passed, PassReason::NoMove);
    EXPECT_EQ(rolled.state.seat, 0);
    EXPECT_EQ(rolled.state.sixes, 1);
}

TEST(RuleOptions, PlayingForPlacesGoesOnPastTheFirstHomeAndSkipsTheSeatsPlaced) {
    const RuleSet rules = RuleSet{}.With(RuleOption::PlayForPlaces);
    // Yellow one step from home, Green too; Blue and Red still in the yard.
    MatchState s = YellowToRoll({56, 57, 57, 57, 0, 0, 0, 0, 0, 0, 0, 0, 56, 57, 57, 57});
    const auto yellowHome = MatchModel::Apply(MatchModel::Roll(s, rules, 1).state, rules, 0);
    ASSERT_TRUE(yellowHome);
    s = yellowHome->state;
    EXPECT_FALSE(s.Over()) << "the first home only takes first place";
    // Places count from 0, and the winner stays -1 for as long as the match goes on, even though
    // first place is already taken.
    EXPECT_EQ(yellowHome->outcome.place, 0);
    EXPECT_EQ(yellowHome->outcome.winner, -1);
    EXPECT_EQ(s.seat, 1);
    EXPECT_EQ(MatchModel::Problem(s, rules), "");

    s.seat = 3;  // Green: home on a six, which would keep any other seat at the die
    // Entry 12 is Green's piece 0, and 51 + 6 lands exactly on 57, so its last piece comes home on
    // a six.
    s.steps[12] = 51;
    const auto greenHome = MatchModel::Apply(MatchModel::Roll(s, rules, 6).state, rules, 0);
    ASSERT_TRUE(greenHome);
    s = greenHome->state;
    EXPECT_EQ(greenHome->outcome.place, 1);
    EXPECT_EQ(greenHome->outcome.extra, ExtraRoll::None) << "a seat placed rolls no more, even after a six";
    EXPECT_EQ(s.seat, 1) << "Yellow's turn is passed over";
    EXPECT_EQ(MatchModel::Problem(s, rules), "");

    s.seat = 2;  // Red passes: the turn goes past Green and Yellow to Blue
    s = MatchModel::Roll(s, rules, 3).state;
    EXPECT_EQ(s.seat, 1);

    // Red's pass left the die with seat 1, so these are Blue's entries, 4 to 7, and a 1 is all it
    // needs.
    s.steps[4] = 56;
    s.steps[5] = s.steps[6] = s.steps[7] = 57;
    const auto blueHome = MatchModel::Apply(MatchModel::Roll(s, rules, 1).state, rules, 0);
    ASSERT_TRUE(blueHome);
    EXPECT_EQ(blueHome->outcome.place, 2);
    EXPECT_EQ(blueHome->outcome.winner, 0) << "Red, the last left, takes the last place and the first wins";
    EXPECT_TRUE(blueHome->state.Over());
    // Only three seats brought their pieces home; the fourth place is filled without play once a
    // single seat is left.
    EXPECT_EQ(blueHome->state.placed, 4);
    // The places hold seats in the order they came home: Yellow 0, Green 3, Blue 1, then Red 2.
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array<uint8_t, 4>{0, 3, 1, 2}), blueHome->state.places);
    EXPECT_EQ(MatchModel::Problem(blueHome->state, rules), "");
    EXPECT_NE(MatchModel::Problem(blueHome->state, RuleSet{}), "") << "places belong only to the option";
}

TEST(RuleOptions, SixesCountOnlyInARowOfTheSameSeat) {
    const RuleSet rules = RuleSet{}.With(RuleOption::ThirdSixLosesTurn);
    MatchState s = YellowToRoll({20});
    // Each six gives the die back to Yellow, so the states chain without setting the seat: 20, 26,
    // 32. Two sixes are still allowed, since only the third loses the turn.
    for (int pips : {6, 6}) s = MatchModel::Apply(MatchModel::Roll(s, rules, pips).state, rules, 0)->state;
    EXPECT_EQ(s.sixes, 2);
    s = MatchModel::Apply(MatchModel::Roll(s, rules, 2).state, rules, 0)->state;
    EXPECT_EQ(s.sixes, 0) << "a roll that is not a six ends the row";
    EXPECT_EQ(s.seat, 1);
}

TEST(RuleSetText, OptionsRoundTripByNameAndUnknownNamesAreReported) {
    RuleSet all;
    for (RuleOption o : RuleSet::All()) {
        // Walking through All() means that a new option is checked here as soon as it is listed
        // there.
        EXPECT_EQ(RuleSet::FromName(RuleSet::Name(o)), o);
        all = all.With(o);
    }
    EXPECT_EQ(RuleSet::FromText(all.ToText()), all);
    EXPECT_EQ(RuleSet{}.ToText(), "");
    // Blanks around a name are dropped and empty parts are skipped without a report. Names must
    // match in case, so "Quick-Start" is unknown. An unknown name does not spoil the rest: the
    // options that are known still take effect.
    struct Case {
        const char* text;
        RuleSet rules;
        std::vector<std::string> unknown;
    } cases[] = {
        {"", {}, {}},
        {" exact-finish , quick-start ", RuleSet{}.With(RuleOption::ExactFinish).With(RuleOption::QuickStart), {}},
        {"quick-start,,from-a-later-version", RuleSet{}.With(RuleOption::QuickStart), {"from-a-later-version"}},
        {"Quick-Start", {}, {"Quick-Start"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> unknown;
        // The second argument collects the names not understood, exactly as written; the call on
        // the full set above leaves it out.
        EXPECT_EQ(RuleSet::FromText(c.text, &unknown), c.rules) << c.text;
        EXPECT_EQ(unknown, c.unknown) << c.text;
    }
}

}  // namespace
