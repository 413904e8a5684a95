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
#include "match/model/MatchModel.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"

// Whole matches played by taps on the die and on highlighted pieces, on the virtual clock, in lockstep with
// the match model on its own: after every move the board must show exactly what the model says.

using match::ColorEnum;
using match::Piece;
using match::model::Board;
using match::model::MatchModel;
using match::model::MatchState;
using matchtest::MatchTable;

namespace {

struct Move {
    int32_t seat = 0, face = 0, piece = -1;  // piece -1: the turn passed
    int32_t toStep = 0;
    bool operator==(const Move&) const = default;
};

struct Outcome {
    std::vector<Move> moves;
    std::optional<ColorEnum> winner;
};

bool Near(engine::Vec3 a, engine::Vec3 b) {
    return (a - b).SqrLength() < 1e-4f;
}

// What every piece shows between moves agrees with the model's state.
void CheckBoard(MatchTable& table, const MatchState& model) {
    match::GameManager* m = table.Manager();
    const auto pieces = table.AllPieces();
    ASSERT_EQ(pieces.size(), static_cast<size_t>(model.SeatCount() * MatchState::PiecesPerSeat));
    ASSERT_EQ(m->State().steps, model.steps) << "the board and the model disagree";
    std::map<int32_t, std::set<ColorEnum>> colorsOnCell;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece* p = pieces[i];
        SCOPED_TRACE(p->GetNode()->Name());
        const int32_t step = model.steps[i];
        ASSERT_EQ(m->ShownStep(*p), step);
        const engine::Vec3 at = p->GetNode()->LocalPosition();
        if (step == 0) {
            EXPECT_TRUE(Near(at, p->GetData()->homePos)) << "a piece at home stands on its yard spot";
            EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{1, 1, 1}));
            EXPECT_EQ(p->StackOffset(), engine::Vec3{});
        } else if (step < Board::EndStep) {
            const int32_t cell = Board::PathIndexOf(static_cast<int32_t>(p->color), step);
            EXPECT_TRUE(Near(at, m->GetPathPositon(cell, static_cast<int>(p->color)) + p->StackOffset()))
                << "off its cell " << cell;
            if (Board::IsRing(cell)) colorsOnCell[cell].insert(p->color);
        } else {
            EXPECT_EQ(p->GetNode()->LocalScale(), (engine::Vec3{0.6f, 0.6f, 0.6f}));
        }
    }
    for (const auto& [cell, colors] : colorsOnCell)
        if (!Board::IsSafe(cell)) {
            EXPECT_EQ(colors.size(), 1u) << "two colours rest on ordinary cell " << cell;
        }
}

// Plays the match the table has just set up until "GameOver". Faces come from the die's own draws, played
// again on the model as given faces; the choice among highlighted pieces from `pickSeed`, or the first of
// them.
Outcome PlayOut(MatchTable& table, uint64_t pickSeed, bool firstLit) {
    Outcome out;
    match::GameManager* m = table.Manager();
    MatchState model = m->State();
    const match::model::RuleSet rules = m->RuleOptions();
    std::mt19937_64 pick(pickSeed);
    for (int turn = 0; turn < 4000; ++turn) {
        // A captured piece may still be flying home beside the turn flow; the board is checked once it landed.
        EXPECT_TRUE(table.RunUntil(
            [&] { return (table.WaitingForRoll() && m->Feel()->Effects().Flights() == 0) || table.Over(); }, 5));
        if (table.Over()) break;
        EXPECT_EQ(model.seat, m->CurrPlayerIndex()) << "turn " << turn;
        CheckBoard(table, model);
        if (::testing::Test::HasFailure()) return out;
        table.Roll();
        const int32_t face = m->currDiceIndex + 1;
        const auto rolled = MatchModel::Roll(model, rules, face);
        model = rolled.state;
        std::vector<Piece*> lit = table.Highlighted();
        std::vector<size_t> litIndex, movable(rolled.outcome.moves.begin(), rolled.outcome.moves.end());
        for (Piece* p : lit) {
            EXPECT_EQ(p->color, m->CurrentSeat()->color);
            litIndex.push_back(static_cast<size_t>(*p->pieceIndex));
        }
        std::sort(litIndex.begin(), litIndex.end());
        EXPECT_EQ(litIndex, movable) << "turn " << turn << " face " << face;
        if (lit.empty()) {
            out.moves.push_back({rolled.outcome.seat, face, -1, 0});
            continue;
        }
        Piece* chosen = firstLit ? lit.front() : lit[std::uniform_int_distribution<size_t>(0, lit.size() - 1)(pick)];
        if (::testing::Test::HasFailure()) return out;
        const auto applied = MatchModel::Apply(model, rules, *chosen->pieceIndex);
        EXPECT_TRUE(applied);
        if (!applied) return out;
        out.moves.push_back({rolled.outcome.seat, face, *chosen->pieceIndex, applied->outcome.toStep});
        model = applied->state;
        table.Move(chosen);
        if (::testing::Test::HasFailure()) return out;
    }
    EXPECT_TRUE(table.Over()) << "the match did not end";
    if (table.Over()) out.winner = match::GameData::Instance()->winColor;
    EXPECT_EQ(model.Over() ? std::optional(static_cast<ColorEnum>(model.ColorOf(model.winner))) : std::nullopt,
              out.winner);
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
        match::CurrentTable::SetForRun(match::TableOption::Parse("yellow=person,red=person").table.value());
        core::Random::FixSeed(4242);
        MatchTable table(step);
        EXPECT_TRUE(table.EnterGame());
        Outcome o = PlayOut(table, 77, false);
        match::CurrentTable::Reset();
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
