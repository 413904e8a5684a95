#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/utils/Random.hpp"
#include "engine/Engine.hpp"
#include "engine/tween/TweenManager.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

// Behaviours of a match seen from the board's nodes, the events and the clock: the first seat, the arrow at
// the end, the stack shrink, the drawing order, the die after a replay and the turn after a capture.

using match::ColorEnum;
using match::Piece;
using matchtest::MatchTable;

namespace {

constexpr ColorEnum Yellow = ColorEnum::Yellow, Red = ColorEnum::Red, Green = ColorEnum::Green;

engine::Node* Find(MatchTable& t, const std::string& name) {
    return t.Engine().CurrentScene().Find(name);
}

// The seat whose corner the die waits in.
std::string SeatToRoll(MatchTable& t) {
    engine::Node* die = Find(t, "Dice");
    engine::Node* corners = Find(t, "DicePos");
    if (!die || !corners || !t.WaitingForRoll()) return "none";
    for (size_t i = 0; i < corners->ChildCount(); ++i)
        if (corners->Child(i)->LocalPosition() == die->LocalPosition()) return corners->Child(i)->Name();
    return "no corner";
}

// Piece nodes drawn later lie lower on the screen: sibling order follows world y, highest first.
void ExpectDrawnTopToBottom(MatchTable& t, const char* when) {
    engine::Node* layer = t.PieceOf(Yellow, 0)->GetNode()->Parent();
    ASSERT_NE(layer, nullptr);
    for (size_t i = 1; i < layer->ChildCount(); ++i)
        EXPECT_GE(layer->Child(i - 1)->WorldPosition().y, layer->Child(i)->WorldPosition().y)
            << when << ": " << layer->Child(i - 1)->Name() << " before " << layer->Child(i)->Name();
}

TEST(MatchGuardsTest, TheFirstSeatIsDrawnAtRandom) {
    std::set<std::string> first;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        core::Random::FixSeed(seed);
        MatchTable table;
        ASSERT_TRUE(table.EnterGame());
        ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 2));
        first.insert(SeatToRoll(table));
    }
    core::Random::Unfix();
    EXPECT_GE(first.size(), 3u) << "twelve matches began with " << first.size() << " seat(s)";
    EXPECT_EQ(first.count("none") + first.count("no corner"), 0u);
}

TEST(MatchGuardsTest, TheArrowStopsBobbingWhenTheMatchEnds) {
    core::Random::FixSeed(5);
    MatchTable table;
    ASSERT_TRUE(table.EnterGame());
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 2));
    engine::Node* die = Find(table, "Dice");
    ASSERT_NE(die, nullptr);
    engine::Node* arrow = die->FindChild("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(table.Engine().Tweens().IsTweening(arrow));
    match::GameData::Instance()->SetState(match::GameState::End);  // announces "GameEnd"
    const engine::Vec3 at = arrow->LocalPosition();
    table.Run(0.7);
    EXPECT_FALSE(table.Engine().Tweens().IsTweening(arrow));
    EXPECT_EQ(arrow->LocalPosition(), at);
    core::Random::Unfix();
}

class MatchGuardsTurns : public ::testing::Test {
protected:
    void SetUp() override {
        core::Random::FixSeed(11);
        ASSERT_TRUE(table.EnterGame());
    }
    void TearDown() override { core::Random::Unfix(); }
    void Arrange(ColorEnum color, std::vector<std::pair<Piece*, int32_t>> placed) {
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(color));
        for (auto& [p, step] : placed) table.Place(p, step);
    }
    Piece* P(ColorEnum c, int i) { return table.PieceOf(c, i); }
    MatchTable table{0.01f};
};

TEST_F(MatchGuardsTurns, PiecesJoiningAStackShrinkToHalfSizeInThreeTenthsOfASecond) {
    Piece *standing = P(Green, 1), *mover = P(Green, 2);
    ASSERT_NO_FATAL_FAILURE(Arrange(Green, {{standing, 5}, {mover, 3}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(1));
    ASSERT_NO_FATAL_FAILURE(table.Move(mover));  // the move has just ended on the shared cell
    table.Run(0.15);
    for (Piece* p : {standing, mover}) {
        const float s = p->GetNode()->LocalScale().x;
        EXPECT_GT(s, 0.55f) << p->GetNode()->Name() << " is already down at mid-shrink";
        EXPECT_LT(s, 0.95f) << p->GetNode()->Name() << " has not begun to shrink";
    }
    table.Run(0.17);
    for (Piece* p : {standing, mover}) EXPECT_FLOAT_EQ(p->GetNode()->LocalScale().x, 0.5f) << p->GetNode()->Name();
}

TEST_F(MatchGuardsTurns, PiecesLowerOnTheScreenAreDrawnLater) {
    ExpectDrawnTopToBottom(table, "after set-up");
    // Pieces walking across the board reorder the drawing as they go.
    Piece* mover = P(Red, 0);
    ASSERT_NO_FATAL_FAILURE(Arrange(Red, {{mover, 1}, {P(Yellow, 0), 20}, {P(Green, 3), 34}}));
    ASSERT_NO_FATAL_FAILURE(table.Roll(4));
    ASSERT_NO_FATAL_FAILURE(table.Move(mover));
    ExpectDrawnTopToBottom(table, "after a move");
}

TEST_F(MatchGuardsTurns, AReplayShowsTheDieWithItsFirstFaceAgain) {
    ASSERT_NO_FATAL_FAILURE(table.TurnTo(Yellow));
    ASSERT_NO_FATAL_FAILURE(table.Roll(3));
    engine::Node* faces = Find(table, "Faces");
    ASSERT_NE(faces, nullptr);
    ASSERT_EQ(table.Manager()->currDiceIndex, 3);
    table.Replay();
    for (size_t k = 0; k < faces->ChildCount(); ++k) EXPECT_EQ(faces->Child(k)->ActiveSelf(), k == 0) << "face " << k;
    ASSERT_TRUE(table.RunUntil([&] { return table.WaitingForRoll(); }, 2));
    // The face is the first again in the data; the die waiting for its first roll shows none.
    EXPECT_EQ(table.Manager()->currDiceIndex, 0);
    for (size_t k = 0; k < faces->ChildCount(); ++k) EXPECT_FALSE(faces->Child(k)->ActiveSelf()) << "face " << k;
}

TEST_F(MatchGuardsTurns, ACaptureGivesNoRollAgainButASixStillDoes) {
    struct Case {
        const char* what;
        int32_t victimStep, face;  // Red's piece from its step 1 lands on Yellow's step (the same ring cell)
        const char* next;
    } cases[] = {
        {"a capture with three: the next seat", 30, 2, "Green"},
        {"a capture with a six: the same seat again", 33, 5, "Red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Piece *victim = P(Yellow, 1), *mover = P(Red, 1);
        ASSERT_NO_FATAL_FAILURE(Arrange(Red, {{victim, c.victimStep}, {mover, 1}}));
        ASSERT_NO_FATAL_FAILURE(table.Roll(c.face));
        ASSERT_NO_FATAL_FAILURE(table.Move(mover));
        ASSERT_EQ(matchtest::StepOf(victim), 0) << "not captured";
        EXPECT_EQ(SeatToRoll(table), c.next);
        table.Place(mover, 0);
    }
}

}  // namespace
