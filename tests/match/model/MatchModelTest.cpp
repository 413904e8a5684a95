/*
 * Checks the match model on positions set by hand: who starts, how a turn runs, which moves are
 * refused and which pieces a face lets move. At builds the positions as sixteen steps, four for
 * each seat, where 0 is the yard and 57 the finish. The face is either passed to Roll or
 * LegalMoves, or written into the state's pips, where Apply and Advance find it. Two tests also
 * hold the list of legal moves against CanMove, the rule for a single piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

using namespace match::model;

namespace {

// The model is handed around by plain copies. A member that owns memory would stop the build here.
static_assert(std::is_trivially_copyable_v<MatchState>);

const Seats Four{};

// A state where `seat` is to roll, with the given steps (seat by seat).
MatchState At(int32_t seat, std::array<uint8_t, 16> steps, Seats seats = Four) {
    // Start takes the drawn seat and lets the one after it roll, so the seat before the wanted one
    // is passed. For seat 1 that is 0; for seat 0 at a table of four it wraps to 3.
    MatchState s = MatchModel::Start(seats, {}, 1, seat == 0 ? seats.count - 1 : seat - 1);
    // A shorter list in braces leaves the remaining steps 0, so the pieces not named are in their
    // yards.
    s.steps = steps;
    return s;
}

TEST(MatchModelStart, TheSeatAfterTheDrawnOneRollsFirstAndEveryDrawnSeatOccurs) {
    EXPECT_EQ(MatchModel::Start(Four, {}, 5, 3).seat, 0);
    EXPECT_EQ(MatchModel::Start(Four, {}, 5, 1).seat, 2);
    EXPECT_EQ(MatchModel::Start(Four, {}, 5, 9).seat, 1) << "a seat past the last counts as 0";
    // Without a drawn seat the seed picks one. Over 400 seeds an even draw gives about 100 to each
    // of the four, so more than 60 leaves wide room. The seeds are fixed, so the counts are the
    // same on each run.
    std::array<int, 4> first{};
    for (uint64_t seed = 0; seed < 400; ++seed) ++first[MatchModel::Start(Four, {}, seed).seat];
    for (int n : first) EXPECT_GT(n, 60);
    EXPECT_EQ(MatchModel::Start(Four, {}, 77), MatchModel::Start(Four, {}, 77)) << "the seed decides it";
}

TEST(MatchModelTurn, RollThenApplyPlaysTheTurnFlow) {
    // For a roll that passes, piece and toStep are -1 and are not looked at. Walking back counts
    // every pip: 54 with 5 goes 55, 56, 57, 56, 55.
    struct Case {
        const char* what;
        std::array<uint8_t, 16> steps;
        int32_t pips, piece;
        PassReason passed;
        int32_t toStep, nextSeat;
    } cases[] = {
        {"nothing on the board: a 3 passes", {}, 3, -1, PassReason::NoMove, -1, 2},
        {"a six frees a piece onto its start cell and rolls again", {}, 6, 2, PassReason::None, 1, 1},
        {"a piece walks its pips", {0, 0, 0, 0, 0, 10}, 4, 1, PassReason::None, 14, 2},
        {"54 with 5 walks back to 55", {0, 0, 0, 0, 54}, 5, 0, PassReason::None, 55, 2},
        {"54 with 3 finishes", {0, 0, 0, 0, 54}, 3, 0, PassReason::None, 57, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MatchState s = At(1, c.steps);
        const auto rolled = MatchModel::Roll(s, {}, c.pips);
        EXPECT_EQ(rolled.outcome.passed, c.passed);
        EXPECT_EQ(rolled.state.die, s.die) << "a forced face draws nothing";
        // Roll ends the turn by itself when nothing can move: the seat has changed and the face is
        // cleared, so Apply must not follow.
        if (c.passed != PassReason::None) {
            EXPECT_EQ(rolled.state.seat, c.nextSeat);
            EXPECT_EQ(rolled.state.pips, 0);
            continue;
        }
        ASSERT_TRUE(rolled.outcome.moves.Contains(c.piece));
        const auto applied = MatchModel::Apply(rolled.state, {}, c.piece);
        ASSERT_TRUE(applied);
        EXPECT_EQ(applied->outcome.toStep, c.toStep);
        EXPECT_EQ(applied->state.Step(1, c.piece), c.toStep);
        EXPECT_EQ(applied->state.seat, c.nextSeat);
        EXPECT_EQ(applied->outcome.walk[applied->outcome.walkLength - 1], c.toStep);
        EXPECT_EQ(MatchModel::Problem(applied->state, {}), "");
    }
}

TEST(MatchModelTurn, AnIllegalMoveChangesNothing) {
    // Piece 1 on step 12 can walk the 3, so the roll does not pass and the state waits for a move.
    // Only then do the refusals below come from the chosen piece and not from a missing roll.
    MatchState s = MatchModel::Roll(At(0, {0, 12}), {}, 3).state;
    EXPECT_FALSE(MatchModel::Apply(s, {}, 0)) << "a piece at home cannot move on a 3";
    EXPECT_FALSE(MatchModel::Apply(s, {}, 7));
    // Apply hands back a new state, but Advance writes into its argument, so its refusal needs
    // this copy for comparison.
    const MatchState before = s;
    EXPECT_FALSE(MatchModel::Advance(s, {}, 2));
    EXPECT_EQ(s, before);
}

// A damaged state (a step past the finish, a face that is not one) is refused, never read past the rules' tables.
TEST(MatchModelTurn, AStateOffTheBoardNeitherListsNorPlaysAMove) {
    struct Case {
        const char* what;
        uint8_t step;
        uint8_t pips;
    };
    // The first three cases have a step beyond 57 with a proper face; the last two have a proper
    // step with a face beyond 6. Each is thus refused for one reason only.
    const Case cases[] = {{"one step past the finish", 58, 6}, {"far past the finish", 200, 1},
                          {"the largest step", 255, 6}, {"a face of 7", 10, 7}, {"a face of 200", 10, 200}};
    for (const Case& c : cases) {
        MatchState s = At(0, {c.step, 0, 0, 0});
        // Written straight into the state, as damaged data would hold it, and not given as a
        // forced roll.
        s.pips = c.pips;
        const MatchState before = s;
        EXPECT_FALSE(MatchModel::LegalMoves(s, {}).Contains(0)) << c.what;
        EXPECT_FALSE(MatchModel::Apply(s, {}, 0)) << c.what;
        EXPECT_FALSE(MatchModel::Advance(s, {}, 0)) << c.what;
        EXPECT_EQ(s, before) << c.what;
    }
}

}  // namespace

namespace {

TEST(MatchModelMoves, WhichPiecesARollLetsMove) {
    // Under the plain rules a 6 from 56 is a move, since it walks back from 57 to 52. With an
    // exact finish, 51 may take a 6 because it makes 57, but 52 may not because it makes 58.
    const RuleSet plain, exact = RuleSet{}.With(RuleOption::ExactFinish), one = RuleSet{}.With(RuleOption::LeaveOnOne);
    struct Case {
        const char* what;
        RuleSet rules;
        std::array<uint8_t, 4> steps;
        int32_t pips;
        std::vector<uint8_t> movable;
    } cases[] = {
        {"a six frees the yard", plain, {0, 0, 0, 0}, 6, {0, 1, 2, 3}},
        {"nothing out: a 3 moves nothing", plain, {0, 0, 0, 0}, 3, {}},
        {"finished and home pieces stay", plain, {0, 12, 57, 53}, 4, {1, 3}},
        {"a six moves all but the finished", plain, {0, 12, 57, 53}, 6, {0, 1, 3}},
        {"walking back is a move", plain, {56, 57, 57, 57}, 6, {0}},
        {"exact: only rolls that fit", exact, {51, 52, 56, 57}, 6, {0}},
        {"exact: a 1 from 56 finishes", exact, {56, 55, 0, 0}, 1, {0, 1}},
        {"exact: a six may move nothing", exact, {53, 57, 57, 57}, 6, {}},
        {"a 1 leaves the yard too", one, {0, 30, 0, 57}, 1, {0, 1, 2}},
        {"but not a 2", one, {0, 30, 0, 57}, 2, {1}},
    };
    for (const auto& c : cases) {
        MatchState s = At(0, {});
        // Only seat 0's four steps are filled in; the other seats stay in their yards.
        std::copy(c.steps.begin(), c.steps.end(), s.steps.begin());
        const MoveList got = MatchModel::LegalMoves(s, c.rules, c.pips);
        // Comparing as vectors checks the order too: the list must run from the lowest piece to
        // the highest.
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), c.movable) << c.what;
        for (int32_t p = 0; p < 4; ++p)
            EXPECT_EQ(MatchModel::CanMove(c.steps[static_cast<size_t>(p)], c.pips, c.rules), got.Contains(p)) << c.what;
    }
}

// Whether the choice matters: pieces in the yard on a six, or stacked on one cell, all give one board; pieces on
// different steps do not. Where it says alike, every move's result is the same up to which piece is which.
TEST(MatchModelMoves, EveryMoveAlikeWhenTheMovablePiecesShareAStep) {
    struct Case {
        const char* what;
        std::array<uint8_t, 4> steps;
        int32_t pips;
        bool alike;
    } cases[] = {
        {"three in the yard on a six", {0, 0, 0, 57}, 6, true},
        {"a lone piece", {0, 0, 0, 12}, 3, true},
        {"a stack of two", {20, 20, 0, 0}, 4, true},
        {"a stack and a piece apart", {20, 20, 31, 0}, 4, false},
        {"the yard and a piece out on a six", {0, 0, 14, 0}, 6, false},
        {"nothing may move", {0, 0, 0, 0}, 3, false},
    };
    for (const auto& c : cases) {
        // Seat 1 has a piece on step 9 and seat 2 one on step 26. They belong to the compared
        // states, so a move that treated them differently would show.
        MatchState s = At(0, {0, 0, 0, 0, 9, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0});
        std::copy(c.steps.begin(), c.steps.end(), s.steps.begin());
        s.pips = static_cast<uint8_t>(c.pips);
        EXPECT_EQ(MatchModel::EveryMoveAlike(s, {}), c.alike) << c.what;
        // A position with no legal move answers false, so alike also promises that there is at
        // least one move to take.
        if (!c.alike) continue;
        std::optional<MatchState> first;
        for (uint8_t p : MatchModel::LegalMoves(s, {})) {
            auto applied = MatchModel::Apply(s, {}, p);
            ASSERT_TRUE(applied) << c.what;
            // Sorting the mover's four steps removes which piece is which. Two pieces on 20 with a
            // 4 give 24, 20, 0, 0 or 20, 24, 0, 0, and both sort to 0, 0, 20, 24.
            std::sort(applied->state.steps.begin(), applied->state.steps.begin() + 4);
            if (!first) first = applied->state;
            EXPECT_EQ(applied->state, *first) << c.what << ": piece " << int(p) << " gives another board";
        }
    }
}

// The packed legal-move check against the one-piece rule, over every step and roll of one piece among others.
TEST(MatchModelMoves, TheListAgreesWithEachPiecesOwnRule) {
    RandomStream r{77, 0};
    // Four rule sets, 58 steps and 6 faces make 1392 positions, each holding one piece on the step
    // under test.
    for (const RuleSet rules :
         {RuleSet{}, RuleSet{}.With(RuleOption::ExactFinish), RuleSet{}.With(RuleOption::LeaveOnOne),
          RuleSet{}.With(RuleOption::ExactFinish).With(RuleOption::LeaveOnOne)})
        for (int32_t step = 0; step <= 57; ++step)
            for (int32_t pips = 1; pips <= 6; ++pips) {
                MatchState s = At(2, {});
                // Seat 2's pieces are entries 8 to 11. All four get a random step from 0 to 57,
                // and the stream's fixed seed repeats them on each run.
                for (int32_t p = 0; p < 4; ++p) s.steps[static_cast<size_t>(8 + p)] = static_cast<uint8_t>(r.Below(58));
                // Overwrites one of the four, in a random slot, so the step under test is met
                // beside varied neighbours and not always as piece 0.
                s.steps[8 + r.Below(4)] = static_cast<uint8_t>(step);
                const MoveList got = MatchModel::LegalMoves(s, rules, pips);
                for (int32_t p = 0; p < 4; ++p)
                    ASSERT_EQ(got.Contains(p), MatchModel::CanMove(s.Step(2, p), pips, rules))
                        << s << " pips " << pips << " rules '" << rules.ToText() << "'";
            }
}

}  // namespace
