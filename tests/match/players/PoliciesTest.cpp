#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/model/PolicyRegistry.hpp"
#include "match/players/EasyPolicy.hpp"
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

// The computer seat's rule of the first version of the game, which the easy level keeps: the first non-empty
// set among home pieces (on a six), exact finishers, ring pieces and pieces on the board.
std::set<int32_t> FirstVersionChoices(const MatchState& s) {
    const auto pick = [&](auto&& pred) {
        std::set<int32_t> out;
        for (int32_t p = 0; p < 4; ++p)
            if (pred(s.Step(s.seat, p))) out.insert(p);
        return out;
    };
    std::set<int32_t> set;
    if (s.pips == 6) set = pick([](int32_t step) { return step == 0; });
    if (set.empty()) set = pick([&](int32_t step) { return step + s.pips == Board::EndStep; });
    if (set.empty()) set = pick([](int32_t step) { return step >= 1 && step <= Board::TurnStep; });
    if (set.empty()) set = pick([](int32_t step) { return step != 0 && step != Board::EndStep; });
    return set;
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
    for (const char* name : {"easy", "normal", "hard"}) {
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

TEST(PoliciesTest, EasyDrawsFromTheSameSetAsTheSeedsComputerRule) {
    match::players::EasyPolicy easy;
    const RuleSet plain;
    for (const MatchState& s : Positions(plain, 6)) {
        const std::set<int32_t> expected = FirstVersionChoices(s);
        std::set<int32_t> drawn;
        const MoveList moves = MatchModel::LegalMoves(s, plain);
        for (uint64_t k = 0; k < 64; ++k) {
            RandomStream random{k, 0};
            drawn.insert(easy.Choose(s, plain, moves, random));
        }
        EXPECT_EQ(drawn, expected) << s;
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

}  // namespace
