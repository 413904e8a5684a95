/*
 * Exercises how one piece reacts to taps, stacking, highlighting, moving and capture. The fixture
 * lays a green piece on the ring and remembers its cell; the tests then call the piece directly,
 * run the virtual clock where an effect takes time, and read the node's position and scale.
 * Stacking and highlighting both write the same node scale, so the cases look closely at what is
 * left when one state ends during another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/utils/Random.hpp"
#include "engine/Engine.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

// The piece component on the real board's piece nodes.

using match::ColorEnum;
using match::Piece;
using matchtest::MatchTable;

namespace {

class PieceOnBoard : public ::testing::Test {
protected:
    void SetUp() override {
        core::Random::FixSeed(5);
        ASSERT_TRUE(table.EnterGame());
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Green));
        m = table.Manager();
        piece = table.PieceOf(ColorEnum::Green, 1);
        table.Place(piece, 6);
        // Read after Place, since the tests measure offsets and travel from this unshifted spot.
        cell = piece->GetNode()->LocalPosition();
    }
    float Scale() const { return piece->GetNode()->LocalScale().x; }

    MatchTable table;
    match::GameManager* m = nullptr;
    Piece* piece = nullptr;
    engine::Vec3 cell;
};

TEST_F(PieceOnBoard, APieceThatIsNotHighlightedIgnoresTaps) {
    int dealt = 0;
    // Takes over the piece's tap handler, so a tap is counted and no move is played; the
    // comparison adds 1 only for this very piece.
    piece->onTap = [&](Piece& tapped) { dealt += &tapped == piece; };
    table.ClearSounds();
    table.Tap(piece->GetNode());
    table.Frames(2);
    EXPECT_EQ(dealt, 0);
    EXPECT_EQ(table.Played("click"), 0u);
    piece->SetClickable(true);
    table.Tap(piece->GetNode());
    table.Frames(1);
    EXPECT_EQ(dealt, 1) << "once highlighted the tap reaches the board";
    EXPECT_EQ(table.Played("click"), 1u);
}

TEST_F(PieceOnBoard, AStackedPieceBreathesFromHalfSizeAndReturnsToIt) {
    piece->SetStackOffset(2);
    // The shrink takes time, and the highlight has to start from the settled size.
    table.Run(0.35);
    ASSERT_FLOAT_EQ(Scale(), 0.5f);
    piece->SetClickable(true);
    EXPECT_TRUE(piece->GetNode()->Child(0)->FindChild("Highlight")->ActiveSelf()) << "a ring marks a movable piece";
    // Both start outside the expected swing of 0.5 to 0.6, so the first frame replaces them. Fifty
    // frames of 1/60 s give about 0.83 s, in which the scale must reach both ends.
    float most = 0, least = 1;
    for (int i = 0; i < 50; ++i) {
        table.Frames(1);
        most = std::max(most, Scale());
        least = std::min(least, Scale());
    }
    EXPECT_NEAR(most, 0.6f, 0.005f);
    EXPECT_NEAR(least, 0.5f, 0.005f);
    piece->SetClickable(false);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FALSE(piece->GetNode()->Child(0)->FindChild("Highlight")->ActiveSelf());
}

TEST_F(PieceOnBoard, StoppingAHighlightThatNeverStartedLeavesNormalSize) {
    // An odd size with no highlight running: switching off must write the full size, not merely
    // leave the scale alone.
    piece->GetNode()->SetLocalScale({0.7f, 0.7f, 0.7f});
    piece->SetClickable(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PieceOnBoard, AStepWaitsAPauseThenTravelsAtMoveSpeedAndReportsOnce) {
    const engine::Vec3 next = cell + engine::Vec3(0, 41, 0);
    int done = 0;
    piece->SetStackOffset(1);
    piece->MoveTo(next, [&] { ++done; });
    EXPECT_EQ(piece->GetNode()->LocalPosition(), cell) << "the quadrant offset goes first";
    EXPECT_EQ(piece->StackOffset(), engine::Vec3{});
    EXPECT_EQ(piece->GetNode()->Child(0)->LocalScale(), piece->moveScale);
    table.Run(0.29);
    EXPECT_EQ(piece->GetNode()->LocalPosition(), cell);
    table.Run(0.07);  // 0.36 s: on the way (0.3 s pause + 41 / 500 s)
    EXPECT_EQ(done, 0);
    EXPECT_GT(piece->GetNode()->LocalPosition().y, cell.y);
    // The move ends at 0.3 + 0.082 = 0.382 s, so by 0.4 s the piece has arrived.
    table.Run(0.04);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(piece->GetNode()->LocalPosition(), next);
    table.Run(1);
    EXPECT_EQ(done, 1);
}

TEST_F(PieceOnBoard, StoppingAMoveLeavesThePieceWhereItIsAndStillReports) {
    int done = 0;
    // The 410 units need 0.82 s after the pause, so at 0.5 s the piece has covered only about 100.
    piece->MoveTo(cell + engine::Vec3{410, 0, 0}, [&] { ++done; });
    table.Run(0.5);
    const engine::Vec3 midway = piece->GetNode()->LocalPosition();
    ASSERT_GT(midway.x, cell.x);
    // Switching the highlight off also ends a running move and calls its callback before
    // returning, so whoever waits for the step is not left hanging.
    piece->SetClickable(false);
    EXPECT_EQ(done, 1);
    table.Run(1);
    EXPECT_EQ(piece->GetNode()->LocalPosition(), midway);
    EXPECT_EQ(done, 1);
}

// A piece highlighted while it was stacked, then captured, must not shrink in its yard when a later turn
// switches its seat's highlights off.
TEST_F(PieceOnBoard, ACapturedPieceStaysNormalSizeInItsYard) {
    piece->SetStackOffset(0);
    table.Run(0.35);
    piece->SetClickable(true);
    piece->SetClickable(false);
    ASSERT_FLOAT_EQ(Scale(), 0.5f);
    piece->ResetToHome(*piece->GetData(), piece->color);  // captured
    EXPECT_EQ(piece->GetNode()->LocalPosition(), piece->GetData()->homePos);
    EXPECT_EQ(piece->StackOffset(), engine::Vec3{});
    // This second switch-off writes the scale again, and would bring back 0.5 if the reset had
    // kept the stacked size.
    piece->SetClickable(false);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PieceOnBoard, OffsetsReplaceEachOtherAndCrowdsBeyondFourSitOnTheCentre) {
    piece->SetStackOffset(3);
    // The new offset is taken from the cell, not added to that of quadrant 3.
    piece->SetStackOffset(0);
    EXPECT_EQ(piece->GetNode()->LocalPosition(), (cell + engine::Vec3{-11, 10, 0}));
    // Index 4 has no quadrant: the piece is not shifted, yet it still shrinks.
    piece->SetStackOffset(4);
    EXPECT_EQ(piece->GetNode()->LocalPosition(), cell);
    table.Run(0.35);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
}

}  // namespace
