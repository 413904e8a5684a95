#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/model/PolicyRegistry.hpp"
#include "match/players/ExpertPolicy.hpp"
#include "match/players/HardPolicy.hpp"
#include "match/players/NormalPolicy.hpp"

using namespace match::model;

namespace {

// Positions with a roll waiting and two or more moves, from matches of random seats; at most `most`.
std::vector<MatchState> Positions(const RuleSet& rules, int matches, size_t most = 1000) {
    std::vector<MatchState> out;
    const std::vector<int32_t> colors{0, 1, 2, 3};
    for (int m = 0; m < matches; ++m) {
        MatchState s = MatchModel::Start(*Seats::Of(colors), rules, RandomStream::Derive(31, m));
        RandomStream pick{static_cast<uint64_t>(m), 0};
        for (int ply = 0; ply < 5000 && !s.Over(); ++ply) {
            if (s.pips == 0) {
                s = MatchModel::Roll(s, rules).state;
                continue;
            }
            const MoveList moves = MatchModel::LegalMoves(s, rules);
            if (moves.Size() >= 2 && out.size() < most) out.push_back(s);
            if (!MatchModel::Advance(s, rules, moves[pick.Below(moves.count)])) break;
        }
    }
    return out;
}

// A state where seat 0 plays `pips`, with the given steps (seat by seat).
MatchState Playing(int32_t pips, std::array<uint8_t, 16> steps) {
    MatchState s = MatchModel::Start(Seats{}, {}, 1, 3);
    s.steps = steps;
    s.pips = static_cast<uint8_t>(pips);
    return s;
}

TEST(PoliciesTest, EveryLevelIsRegisteredAndPlaysOnlyLegalMovesUnderEveryRuleOption) {
    std::vector<RuleSet> sets{RuleSet{}};
    for (RuleOption o : RuleSet::All()) sets.push_back(RuleSet{}.With(o));
    for (const char* name : {"easy", "normal", "hard", "expert"}) {
        auto policy = PolicyRegistry::Make(name);
        ASSERT_NE(policy, nullptr) << name;
        RandomStream random{9, 0};
        for (const RuleSet& rules : sets)
            for (const MatchState& s : Positions(rules, 1, 25)) {
                const MoveList moves = MatchModel::LegalMoves(s, rules);
                EXPECT_TRUE(moves.Contains(policy->Choose(s, rules, moves, random)))
                    << name << " with " << rules.ToText() << " at " << s;
            }
    }
}

TEST(PoliciesTest, EasyIsNormalsJudgementWithSomeMovesPlayedAtRandom) {
    using match::players::NormalPolicy;
    const RuleSet plain;
    NormalPolicy sure(0), easy(NormalPolicy::EasySlip), wild(1);
    size_t judged = 0, decisions = 0, wildOff = 0;
    for (const MatchState& s : Positions(plain, 40)) {
        const MoveList moves = MatchModel::LegalMoves(s, plain);
        float top = -1e9f;
        for (uint8_t p : moves) top = std::max(top, NormalPolicy::Score(s, plain, p));
        auto best = [&](int32_t p) { return NormalPolicy::Score(s, plain, p) > top - 1e-3f; };
        RandomStream a{decisions, 0}, b{decisions, 1}, c{decisions, 2};
        EXPECT_TRUE(best(sure.Choose(s, plain, moves, a))) << s;
        judged += best(easy.Choose(s, plain, moves, b)) ? 1 : 0;
        wildOff += best(wild.Choose(s, plain, moves, c)) ? 0 : 1;
        ++decisions;
    }
    ASSERT_GT(decisions, 500u);
    // Easy keeps Normal's choice at least where it does not slip, and slips on some of the rest.
    const double share = static_cast<double>(judged) / static_cast<double>(decisions);
    EXPECT_GT(share, 1.0 - NormalPolicy::EasySlip - 0.05);
    EXPECT_LT(share, 0.9);
    EXPECT_GT(wildOff, decisions / 4) << "a slip of 1 plays at random";
}

TEST(PoliciesTest, NormalWeighsTheRuleOptionsInForce) {
    // Yellow 53 + 4 finishes; Yellow 22 (a safe cell) + 4 takes Blue's 13 on cell 26, where Green's 34 and 36
    // (cells 21 and 23) threaten it.
    const MatchState capture = Playing(4, {53, 22, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 34, 36, 0, 0});
    // Two pieces home, two in the column three and five from the finish, a two to play: with rolls past the
    // finish lost, 54 to 56 keeps both distances' finishing rolls, 52 to 54 leaves only the threes.
    const MatchState column = Playing(2, {54, 52, 57, 57});
    // Yellow 54 waits three from the finish, Yellow 30 is on the ring, a two to play.
    const MatchState waiting = Playing(2, {54, 30, 0, 0});
    // Yellow 6 + 3 reaches safe cell 9, escaping Green's 18 (cell 5) one behind, which still reaches cell 9.
    const MatchState refuge = Playing(3, {6, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0});
    struct Case {
        const char* what;
        const MatchState& s;
        RuleSet rules;
        int32_t choice;
    };
    const Case cases[] = {
        {"the finish over a threatened capture", capture, RuleSet{}, 0},
        {"a capture that rolls again over a finish", capture, RuleSet{}.With(RuleOption::CaptureRollsAgain), 1},
        {"a finish that rolls again over the capture", capture, RuleSet{}.With(RuleOption::FinishRollsAgain), 0},
        {"the move that keeps more rolls finishing", column, RuleSet{}.With(RuleOption::ExactFinish), 0},
        {"the waiting piece steps on when a roll past the finish walks back", waiting, RuleSet{}, 0},
        {"the waiting piece keeps its exact roll when one past the finish is lost", waiting,
         RuleSet{}.With(RuleOption::ExactFinish), 1},
        {"a safe cell one roll ahead of a threat", refuge, RuleSet{}, 0},
        {"no refuge in that cell when no cell is safe", refuge, RuleSet{}.With(RuleOption::NoSafeCells), 1},
    };
    for (const Case& c : cases)
        for (uint64_t k = 0; k < 8; ++k) {
            RandomStream r{k, 0};
            EXPECT_EQ(match::players::NormalPolicy::Best(c.s, c.rules, MatchModel::LegalMoves(c.s, c.rules), r),
                      c.choice)
                << c.what;
        }
}

TEST(PoliciesTest, NormalWeighsWhatAGoodPlayerWeighs) {
    // Yellow's step s stands on cell s; Blue's on 13 + s, Green's on 39 + s (wrapping at 52).
    struct Case {
        const char* what;
        int32_t pips;
        std::array<uint8_t, 16> steps;
        int32_t choice;
    };
    const Case cases[] = {
        {"a capture (22 + 3 lands on Blue's 12, cell 25) beats a plain step",
         3,
         {10, 22, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1},
        {"a finish beats stepping onto Blue's start cell before its yard", 2, {55, 12, 0, 0}, 0},
        {"not three cells ahead of Green's piece on cell 3", 4, {2, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16}, 1},
        {"a six leaves the yard rather than step on", 6, {20, 57, 57, 0}, 3},
        {"of two captures, the piece far along (Green's 46 on cell 33, not its 5 on cell 44)",
         3,
         {30, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 46, 5, 0, 0},
         0},
    };
    for (const Case& c : cases) {
        const MatchState s = Playing(c.pips, c.steps);
        RandomStream r{1, 0};
        EXPECT_EQ(match::players::NormalPolicy::Best(s, {}, MatchModel::LegalMoves(s, {}), r), c.choice) << c.what;
    }
}

TEST(PoliciesTest, HardIsDeterministicForItsStreamAndTakesAWinningFinish) {
    match::players::HardPolicy hard;
    const RuleSet plain;
    for (const MatchState& s : Positions(plain, 1, 25)) {
        const MoveList moves = MatchModel::LegalMoves(s, plain);
        RandomStream a{5, 0}, b{5, 0};
        EXPECT_EQ(hard.Choose(s, plain, moves, a), hard.Choose(s, plain, moves, b)) << s;
    }
    // Three pieces home and the fourth two steps from the finish: a two wins the match.
    MatchState s = Playing(2, {57, 57, 57, 55, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.steps[4] = 0;
    s.steps[0] = 20;
    RandomStream r{3, 0};
    EXPECT_EQ(hard.Choose(s, plain, MatchModel::LegalMoves(s, plain), r), 3);
}

TEST(PoliciesTest, TheSharpEvaluationFearsAHitAfterASix) {
    using match::players::HardPolicy;
    // Yellow's piece on cell 30 stands eight cells ahead of Blue's on cell 22 (Blue's step 9): out of reach of
    // one roll, in reach of a six and a two.
    const MatchState s = Playing(0, {30, 0, 0, 0, 9, 0, 0, 0});
    const RuleSet plain;
    EXPECT_LT(HardPolicy::Evaluate(s, plain, 0, true), HardPolicy::Evaluate(s, plain, 0, false));
    const MatchState far = Playing(0, {40, 0, 0, 0, 9, 0, 0, 0});  // eighteen cells: out of reach either way
    EXPECT_FLOAT_EQ(HardPolicy::Evaluate(far, plain, 0, true), HardPolicy::Evaluate(far, plain, 0, false));
}

TEST(PoliciesTest, ExpertIsDeterministicForItsStreamTakesAWinningFinishAndStopsAtItsTimeCap) {
    using match::players::ExpertPolicy;
    const RuleSet plain;
    ExpertPolicy expert;
    // No wall-clock cap here: a slow or loaded machine would stop the two calls after different rollout counts.
    ExpertPolicy uncapped(
        {ExpertPolicy::Desktop.depth, ExpertPolicy::Desktop.rollouts, ExpertPolicy::Desktop.turns, 1e12});
    for (const MatchState& s : Positions(plain, 1, 12)) {
        const MoveList moves = MatchModel::LegalMoves(s, plain);
        RandomStream a{5, 0}, b{5, 0};
        EXPECT_EQ(uncapped.Choose(s, plain, moves, a), uncapped.Choose(s, plain, moves, b)) << s;
    }
    MatchState s = Playing(2, {57, 57, 57, 55, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.steps[0] = 20;
    s.steps[4] = 30;
    for (int32_t seats : {4, 2}) {
        MatchState at = s;
        if (seats == 2) at.seats = *Seats::Of(std::vector<int32_t>{0, 2});
        RandomStream r{3, 0};
        EXPECT_EQ(expert.Choose(at, plain, MatchModel::LegalMoves(at, plain), r), 3) << seats << " seats";
    }
    // A cap already spent still plays a legal move, from the rollouts done before the first look at the clock.
    ExpertPolicy hurried({3, 1 << 20, 8, 0.0});
    const MatchState busy = Positions(plain, 1, 1).front();
    RandomStream r{4, 0};
    const MoveList moves = MatchModel::LegalMoves(busy, plain);
    EXPECT_TRUE(moves.Contains(hurried.Choose(busy, plain, moves, r)));
}

}  // namespace
