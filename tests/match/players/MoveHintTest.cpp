#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/players/ExpertPolicy.hpp"
#include "match/players/HardPolicy.hpp"
#include "match/players/MoveHint.hpp"

using namespace match::model;
using match::players::ExpertPolicy;
using match::players::HintReason;
using match::players::MoveHint;

namespace {

// No time cap: the expert's choice depends on the position and the stream alone, however slow the build.
constexpr ExpertPolicy::Budget Uncapped{match::players::HardPolicy::Depth, 48, 8, 1e9};

// Seat 0 (Yellow) plays `pips` with the given steps, four seats by colour; Yellow's step k is ring cell k,
// Blue's step k is cell (13 + k) % 52.
MatchState Playing(int32_t pips, std::array<uint8_t, 16> steps) {
    MatchState s = MatchModel::Start(Seats{}, {}, 1, 3);
    s.steps = steps;
    s.seat = 0;
    s.pips = static_cast<uint8_t>(pips);
    return s;
}

// Positions with two or more moves from matches of random seats.
std::vector<MatchState> Positions(int32_t seats, int matches, size_t most) {
    std::vector<MatchState> out;
    std::vector<int32_t> colors{0, 1, 2, 3};
    if (seats == 2) colors = {0, 2};
    const RuleSet rules;
    for (int m = 0; m < matches && out.size() < most; ++m) {
        MatchState s = MatchModel::Start(*Seats::Of(colors), rules, RandomStream::Derive(77, m));
        RandomStream pick{static_cast<uint64_t>(m), 0};
        for (int ply = 0; ply < 5000 && !s.Over(); ++ply) {
            if (s.pips == 0) {
                s = MatchModel::Roll(s, rules).state;
                continue;
            }
            const MoveList moves = MatchModel::LegalMoves(s, rules);
            if (moves.Size() >= 2 && ply % 7 == 0 && out.size() < most) out.push_back(s);
            if (!MatchModel::Advance(s, rules, moves[pick.Below(moves.count)])) break;
        }
    }
    return out;
}

TEST(MoveHintTest, TheHintIsTheMoveTheExpertWouldPlayInThatSeat) {
    const RuleSet rules;
    for (int32_t seats : {2, 4}) {
        const std::vector<MatchState> positions = Positions(seats, 6, 12);
        ASSERT_GE(positions.size(), 12u);
        for (const MatchState& s : positions) {
            const MoveList moves = MatchModel::LegalMoves(s, rules);
            const RandomStream stream{RandomStream::Derive(5, s.die.counter), 0};
            RandomStream forExpert = stream;
            ExpertPolicy expert(Uncapped);
            const int32_t chosen = expert.Choose(s, rules, moves, forExpert);
            const auto hint = MoveHint::For(s, rules, stream, Uncapped);
            ASSERT_TRUE(hint.has_value()) << s;
            EXPECT_EQ(hint->piece, chosen) << seats << " seats at " << s;
            EXPECT_EQ(hint->toStep, MatchModel::Apply(s, rules, chosen)->outcome.toStep) << s;
            EXPECT_EQ(hint->reason, MoveHint::Why(s, rules, chosen)) << s;
        }
    }
}

TEST(MoveHintTest, ObviousMovesAreNamedWithTheirReason) {
    struct Case {
        const char* name;
        MatchState s;
        int32_t piece;
        HintReason reason;
    };
    // Yellow 0 at 5, Yellow 1 at 30; a Blue piece on cell 8 near its home (step 47): a three takes it.
    const std::vector<Case> cases{
        {"a capture that sends a piece near home back", Playing(3, {5, 30, 0, 0, 47}), 0, HintReason::Capture},
        // A two finishes Yellow 2; Yellow 3 would walk past the finish and back to where it stands.
        {"a piece home rather than a walk on the spot", Playing(2, {57, 57, 55, 56, 0, 0, 0, 0, 3}), 2,
         HintReason::Home},
    };
    for (const Case& c : cases) {
        const auto hint = MoveHint::For(c.s, {}, RandomStream{3, 0}, Uncapped);
        ASSERT_TRUE(hint.has_value()) << c.name;
        EXPECT_EQ(hint->piece, c.piece) << c.name;
        EXPECT_EQ(hint->reason, c.reason) << c.name;
    }
}

TEST(MoveHintTest, EachReasonIsReadFromWhatTheMoveDoes) {
    struct Case {
        const char* name;
        MatchState s;
        int32_t piece;
        RuleSet rules;
        HintReason reason;
        const char* word;
    };
    const RuleSet plain, noSafe = RuleSet{}.With(RuleOption::NoSafeCells);
    const std::vector<Case> cases{
        {"landing on a Blue piece", Playing(3, {5, 0, 0, 0, 47}), 0, plain, HintReason::Capture, "capture"},
        {"a six out of the yard", Playing(6, {5, 0, 0, 0}), 1, plain, HintReason::LeavesYard, "leaves the yard"},
        {"onto the finish", Playing(3, {54, 0, 0, 0}), 0, plain, HintReason::Home, "home"},
        // A Blue piece three behind on cell 17 (its step 4); cell 24 is seven ahead of it. Blue step 42 is cell 3.
        {"out of a Blue piece's reach", Playing(4, {20, 0, 0, 0, 4}), 0, plain, HintReason::Escape, "escape"},
        {"from danger onto a star", Playing(4, {5, 0, 0, 0, 42}), 0, plain, HintReason::Escape, "escape"},
        {"onto a star", Playing(4, {5, 0, 0, 0}), 0, plain, HintReason::SafeCell, "safe cell"},
        {"into the home column", Playing(4, {49, 0, 0, 0}), 0, plain, HintReason::SafeCell, "safe cell"},
        {"a star is no shelter without safe cells", Playing(4, {5, 0, 0, 0}), 0, noSafe, HintReason::Progress,
         "progress"},
        {"on along the ring", Playing(2, {5, 0, 0, 0}), 0, plain, HintReason::Progress, "progress"},
        // Still within reach of the Blue piece on cell 17 after the move: no escape.
        {"a step that stays in reach", Playing(1, {20, 0, 0, 0, 4}), 0, plain, HintReason::Progress, "progress"},
        {"a move the rules refuse", Playing(3, {0, 0, 0, 0}), 0, plain, HintReason::Progress, "progress"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveHint::Why(c.s, c.rules, c.piece), c.reason) << c.name;
        EXPECT_EQ(std::string(MoveHint::Word(MoveHint::Why(c.s, c.rules, c.piece))), c.word) << c.name;
    }
}

TEST(MoveHintTest, NoHintWithoutAChoice) {
    struct Case {
        const char* name;
        MatchState s;
    };
    MatchState rolling = Playing(3, {5, 30, 0, 0});
    rolling.pips = 0;
    const std::vector<Case> cases{
        {"one piece may move", Playing(3, {5, 0, 0, 0})},
        {"nothing may move", Playing(3, {0, 0, 0, 0})},
        {"the die is still to roll", rolling},
    };
    for (const Case& c : cases) EXPECT_FALSE(MoveHint::For(c.s, {}, RandomStream{1, 0}, Uncapped)) << c.name;
}

}  // namespace
