#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "core/utils/Random.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/GameView.hpp"
#include "match/MatchSimulation.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

// Whole matches played by taps on the die and on highlighted pieces, on the virtual clock, in lockstep with
// the rules-only simulation: after every move the board must hold exactly what the rules say.

using match::ColorEnum;
using match::MatchSimulation;
using match::Piece;
using match::Rules;
using matchtest::MatchTable;

namespace {

struct Outcome {
    std::vector<MatchSimulation::Move> moves;
    std::optional<ColorEnum> winner;
};

bool Near(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrLength() < 1e-4f; }

// What every piece shows between moves agrees with the simulation and with the board's own rules.
void CheckBoard(MatchTable& table, const MatchSimulation& sim) {
    match::GameManager* m = table.Manager();
    const auto pieces = table.AllPieces();
    ASSERT_EQ(pieces.size(), sim.Pieces().size());
    std::map<int32_t, std::set<ColorEnum>> colorsOnCell;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece* p = pieces[i];
        const auto* d = p->GetData();
        SCOPED_TRACE(p->GetNode()->Name());
        ASSERT_EQ(matchtest::RecordProblem(*p), "");
        ASSERT_EQ(d->step, sim.Pieces()[i].progress.step) << "the board and the rules disagree";
        const engine::Vec3 at = p->GetNode()->LocalPosition();
        if (d->step == 0) {
            EXPECT_TRUE(Near(at, d->homePos)) << "a piece at home stands on its yard spot";
            EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{1, 1, 1}));
            EXPECT_EQ(p->StackOffset(), engine::Vec3{});
        } else if (d->step < Rules::EndStep) {
            const engine::Vec3 cell = m->GetPathPositon(*d->pathIndex, static_cast<int>(p->color));
            EXPECT_TRUE(Near(at, cell + p->StackOffset())) << "off its cell " << *d->pathIndex;
            if (*d->pathIndex <= 51) colorsOnCell[*d->pathIndex].insert(p->color);
        } else {
            EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
        }
    }
    for (const auto& [cell, colors] : colorsOnCell)
        if (!Rules::IsSafe(cell)) {
            EXPECT_EQ(colors.size(), 1u) << "two colours rest on ordinary cell " << cell;
        }
}

// Plays the match the table has just set up until "GameOver". Faces come from the die's own draws; the
// choice among highlighted pieces from `pickSeed` (or the computer seat's rule).
Outcome PlayOut(MatchTable& table, uint64_t pickSeed, bool computerRule) {
    Outcome out;
    match::GameManager* m = table.Manager();
    std::vector<int32_t> seats;
    for (const auto& s : m->ludoPlayData) seats.push_back(static_cast<int32_t>(s.color));
    MatchSimulation sim(seats, m->CurrPlayerIndex());
    std::mt19937_64 pick(pickSeed);
    for (int turn = 0; turn < 4000; ++turn) {
        // A captured piece may still be flying home beside the turn flow; the board is checked once it landed.
        EXPECT_TRUE(table.RunUntil(
            [&] { return (table.WaitingForRoll() && m->Feel()->Effects().Flights() == 0) || table.Over(); }, 5));
        if (table.Over()) break;
        EXPECT_EQ(sim.BeginTurn(), m->CurrPlayerIndex()) << "turn " << turn;
        CheckBoard(table, sim);
        if (::testing::Test::HasFailure()) return out;
        table.Roll();
        const auto movable = sim.Roll(m->currDiceIndex);
        std::vector<Piece*> lit = table.Highlighted();
        std::vector<size_t> litIndex;
        for (Piece* p : lit) {
            EXPECT_EQ(p->color, m->CurrentSeat()->color);
            litIndex.push_back(static_cast<size_t>(*p->pieceIndex));
        }
        std::sort(litIndex.begin(), litIndex.end());
        EXPECT_EQ(litIndex, movable) << "turn " << turn << " face " << m->currDiceIndex;
        if (lit.empty()) continue;
        Piece* chosen = nullptr;
        if (computerRule) {
            chosen = m->ChooseComputerPiece();
            EXPECT_NE(std::find(lit.begin(), lit.end(), chosen), lit.end()) << "the computer picked a still piece";
        } else {
            chosen = lit[std::uniform_int_distribution<size_t>(0, lit.size() - 1)(pick)];
        }
        if (!chosen || ::testing::Test::HasFailure()) return out;
        EXPECT_TRUE(sim.Choose(static_cast<size_t>(*chosen->pieceIndex)));
        table.Move(chosen);
        if (::testing::Test::HasFailure()) return out;
    }
    EXPECT_TRUE(table.Over()) << "the match did not end";
    out.moves = sim.Log();
    if (table.Over()) out.winner = match::GameData::Instance()->winColor;
    EXPECT_EQ(sim.Winner(), out.winner ? std::optional<int32_t>(static_cast<int32_t>(*out.winner)) : std::nullopt);
    return out;
}

// Matches per shard: a couple in the everyday run; LUDO_SOAK_MATCHES=N spreads N over the shards for a soak
// (build Release: ./ludo_match_tests --gtest_filter='Shards/WholeMatches.*').
constexpr int Shards = 4;
int MatchesPerShard() {
    const char* env = std::getenv("LUDO_SOAK_MATCHES");
    const int total = env ? std::atoi(env) : 0;
    return total > 0 ? (total + Shards - 1) / Shards : 2;
}

class WholeMatches : public ::testing::TestWithParam<int> {};

// Each shard plays its matches on one board: the first from a fresh view, the others as replays.
TEST_P(WholeMatches, PlayToTheEndByTapsKeepingEveryRecordAndCellTrue) {
    MatchTable table(0.25f);
    const int matches = MatchesPerShard();
    const auto began = std::chrono::steady_clock::now();
    for (int k = 0; k < matches; ++k) {
        const uint64_t seed = 100000u * static_cast<uint64_t>(GetParam()) + static_cast<uint64_t>(k);
        SCOPED_TRACE("seed " + std::to_string(seed));
        core::Random::FixSeed(seed);
        if (k == 0) {
            ASSERT_TRUE(table.EnterGame());
        } else {
            table.Replay();
        }
        const Outcome o = PlayOut(table, seed, k % 2 == 1);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(o.winner);
        EXPECT_EQ(table.OpenPops(), 1u) << "the result pop-up opened once";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("matches", matches);
    std::printf("shard %d: %d matches in %.1f s (checks included)\n", GetParam(), matches, seconds);
}

INSTANTIATE_TEST_SUITE_P(Shards, WholeMatches, ::testing::Range(0, Shards));

// A slow frame must not change a match: the same draws give the same moves and winner at 60 frames a second
// and at 4. The two-seat table keeps the 60 Hz run short.
TEST(WholeMatch, SameMovesAndWinnerWhateverTheFrameStep) {
    auto play = [](float step) {
        match::GameData::Instance()->gameType = match::GameTypeEnum::Two;
        core::Random::FixSeed(4242);
        MatchTable table(step);
        EXPECT_TRUE(table.EnterGame());
        Outcome o = PlayOut(table, 77, false);
        match::GameData::Instance()->gameType = match::GameTypeEnum::Four;
        return o;
    };
    const Outcome slow = play(0.25f);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Outcome smooth = play(1.0f / 60.0f);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(slow.winner);
    EXPECT_EQ(slow.winner, smooth.winner);
    EXPECT_EQ(slow.moves.size(), smooth.moves.size());
    EXPECT_TRUE(slow.moves == smooth.moves) << "the matches diverged";
}

}  // namespace
