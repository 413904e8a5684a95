/*
 * Plays whole matches with random moves and checks the state after each roll and each move. A turn
 * goes through Roll, then a policy's choice, then Apply; CheckOutcome compares what Apply reports
 * with the states on either side of the move. The same move is also made with Advance, which works
 * in place, and both must end in equal states. A second test replays a match from one start to
 * show that the state alone decides how it goes on.
 */
#include <gtest/gtest.h>

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"
#include "match/model/RandomPolicy.hpp"

// Many random matches under every rule option and table size: every state the model reaches keeps its
// invariants, and every outcome agrees with the state it leads to.

using namespace match::model;

namespace {

// Here before is the state after the roll and ahead of the move. A failed ASSERT leaves only this
// function, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE to stop the match as well.
void CheckOutcome(const MatchState& before, const MatchState& after, const Outcome& o) {
    ASSERT_EQ(o.mover.seat, before.seat);
    ASSERT_EQ(after.Step(o.mover.seat, o.mover.piece), o.toStep);
    // Must come first: the next line indexes with walkLength - 1, which would wrap round for an
    // empty walk.
    ASSERT_GE(o.walkLength, 1);
    ASSERT_EQ(o.walk[o.walkLength - 1], o.toStep);
    for (size_t k = 0; k < o.captureCount; ++k) {
        const PieceRef c = o.captured[k];
        ASSERT_NE(c.seat, o.mover.seat);
        ASSERT_NE(before.Step(c.seat, c.piece), 0);
        ASSERT_EQ(after.Step(c.seat, c.piece), 0) << "a captured piece is in its yard";
    }
    // Steps are counted from each colour's own start, so equal steps do not mean equal places.
    // CellOf turns colour and step into a cell that can be compared between seats.
    for (size_t k = 0; k < o.stackSize; ++k) {
        const PieceRef p = o.stack[k];
        ASSERT_EQ(Board::CellOf(after.ColorOf(p.seat), after.Step(p.seat, p.piece)), o.toCell);
    }
    // Counts from the board itself who still stands where the mover left. A move out of the yard
    // (fromStep 0) leaves no one behind, and pieces in a yard stand on no cell, so both add 0.
    size_t onFromCell = 0;
    for (int32_t seat = 0; seat < after.SeatCount(); ++seat)
        for (int32_t p = 0; p < 4; ++p)
            onFromCell += o.fromStep != 0 && after.Step(seat, p) != 0 &&
                          Board::CellOf(after.ColorOf(seat), after.Step(seat, p)) == o.fromCell;
    // The count catches a piece left out of the list; the loop below catches one listed that
    // stands elsewhere.
    ASSERT_EQ(o.leftSize, onFromCell) << "the pieces left behind are all those still on the cell";
    for (size_t k = 0; k < o.leftSize; ++k)
        ASSERT_EQ(Board::CellOf(after.ColorOf(o.left[k].seat), after.Step(o.left[k].seat, o.left[k].piece)),
                  o.fromCell);
    for (size_t k = 0; k < o.walkLength; ++k) ASSERT_GE(o.WalkPathIndex(k), 0);
    ASSERT_EQ(o.WalkPathIndex(o.walkLength - 1), Board::PathIndexOf(o.color, o.toStep));
    ASSERT_EQ(o.winner, after.winner);
    ASSERT_EQ(o.nextSeat, after.seat);
}

TEST(MatchModelProperty, EveryReachedStateKeepsItsInvariants) {
    // The plain rules, each option alone, and all options together, so an option is met both by
    // itself and in company.
    const std::vector<RuleSet> ruleSets = [] {
        std::vector<RuleSet> out{RuleSet{}};
        RuleSet all;
        for (RuleOption o : RuleSet::All()) {
            out.push_back(RuleSet{}.With(o));
            all = all.With(o);
        }
        out.push_back(all);
        return out;
    }();
    // Two, three and four seats. The last table lists its colours as 3, 1, 0, so seat number and
    // colour differ and mixing them up shows.
    const Seats tables[] = {*Seats::Of(std::array{0, 2}), *Seats::Of(std::array{0, 1, 2}), Seats{},
                            *Seats::Of(std::array{3, 1, 0})};
    RandomPolicy policy;
    uint64_t seed = 0;
    for (const RuleSet& rules : ruleSets)
        for (const Seats& seats : tables)
            for (int match = 0; match < 12; ++match) {
                SCOPED_TRACE("rules '" + rules.ToText() + "' seed " + std::to_string(seed));
                MatchState s = MatchModel::Start(seats, rules, ++seed);
                // Move choices draw from a stream of their own. Drawing them from s.die would
                // break the check below that a roll moves its counter by exactly one.
                RandomStream choice{seed ^ 0xABCDEFull, 0};
                int turns = 0;
                ASSERT_EQ(MatchModel::Problem(s, rules), "");
                while (!s.Over()) {
                    // Bounds the loop, so a match that never finishes fails here and does not hang
                    // the run.
                    ASSERT_LT(++turns, 20000) << "the match does not end";
                    const auto rolled = MatchModel::Roll(s, rules);
                    ASSERT_EQ(MatchModel::Problem(rolled.state, rules), "") << rolled.state;
                    ASSERT_EQ(rolled.state.die.counter, s.die.counter + 1) << "one draw per roll";
                    s = rolled.state;
                    // A pass is already settled in the rolled state, including whose turn is next,
                    // so there is nothing to apply.
                    if (rolled.outcome.passed != PassReason::None) continue;
                    ASSERT_EQ(rolled.outcome.moves, MatchModel::LegalMoves(s, rules));
                    const int32_t piece = policy.Choose(s, rules, rolled.outcome.moves, choice);
                    const auto applied = MatchModel::Apply(s, rules, piece);
                    ASSERT_TRUE(applied) << s;
                    ASSERT_NO_FATAL_FAILURE(CheckOutcome(s, applied->state, applied->outcome)) << s;
                    // Advance changes the state it is given, so it gets a copy; s must stay as it
                    // was before the move until both results are compared.
                    MatchState fast = s;
                    uint32_t capturedBits = 0;
                    ASSERT_TRUE(MatchModel::Advance(fast, rules, piece, &capturedBits));
                    ASSERT_EQ(fast, applied->state) << "Advance and Apply agree";
                    // Rebuilds Advance's bit set from Apply's list, one bit per piece at seat
                    // times pieces per seat plus piece. With four pieces a seat, seat 2's piece 1
                    // is bit 9.
                    uint32_t described = 0;
                    for (size_t k = 0; k < applied->outcome.captureCount; ++k)
                        described |= 1u << (applied->outcome.captured[k].seat * MatchState::PiecesPerSeat +
                                            applied->outcome.captured[k].piece);
                    ASSERT_EQ(capturedBits, described) << "Advance names the captured pieces Apply describes" << s;
                    s = applied->state;
                    ASSERT_EQ(MatchModel::Problem(s, rules), "") << s;
                }
                EXPECT_EQ(MatchModel::Roll(s, rules).outcome.pips, 0) << "nothing rolls after the win";
                // Playing for places ends with every seat placed, the last one included; without
                // that option no place is ever recorded.
                EXPECT_EQ(s.placed, rules.Has(RuleOption::PlayForPlaces) ? s.seats.count : 0) << s;
            }
}

TEST(MatchModelProperty, TheSameSeedPlaysTheSameMatchAndACopyResumesIt) {
    // Takes the state by value and builds the policy and its stream anew on each call, so two
    // calls from one start make the same choices. The turns counted are rolls, passes included.
    auto play = [](MatchState s, int turns) {
        RandomPolicy policy;
        RandomStream choice{9, 0};
        for (int t = 0; t < turns && !s.Over(); ++t) {
            const auto r = MatchModel::Roll(s, {});
            s = r.state;
            // With an empty list the roll has passed the turn already. Otherwise the piece comes
            // from that list, which is why Apply's result is used without a check.
            if (!r.outcome.moves.Empty())
                s = MatchModel::Apply(s, {}, policy.Choose(s, {}, r.outcome.moves, choice))->state;
        }
        return s;
    };
    const MatchState start = MatchModel::Start(Seats{}, {}, 2024);
    const MatchState midway = play(start, 50);
    EXPECT_EQ(play(start, 50), midway);
    EXPECT_NE(midway, start);
    // Kept and resumed, the die goes on where it stood.
    const MatchState kept = midway;
    EXPECT_EQ(MatchModel::Roll(kept, {}).outcome.pips, MatchModel::Roll(midway, {}).outcome.pips);
}

}  // namespace
