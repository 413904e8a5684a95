/*
 * Opens a match with a fixed seed and checks the board before anyone rolls: the seats and their
 * order, the pieces in their yards, and the hidden die that appears after a delay.
 */
#include <gtest/gtest.h>

#include "core/utils/Random.hpp"
#include "engine/base/Log.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"

using match::ColorEnum;
using matchtest::MatchTable;

namespace {

TEST(MatchSetup, FourSeatsInTurnOrderWithEveryPieceInItsYardAndTheFirstTurnOneSecondLater) {
    core::Random::FixSeed(7);
    MatchTable table;
    ASSERT_TRUE(table.EnterGame());
    match::GameManager* m = table.Manager();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->ludoPlayData.size(), 4u);
    const ColorEnum order[] = {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green};
    for (size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(m->ludoPlayData[s].color, order[s]);
        for (int i = 0; i < 4; ++i) {
            match::Piece* p = m->ludoPlayData[s].pieces[static_cast<size_t>(i)].Get();
            ASSERT_TRUE(p);
            EXPECT_EQ(p->pieceIndex, i);
            EXPECT_EQ(p->GetNode()->Name(), std::string(match::ColorName(order[s])) + std::to_string(i));
            EXPECT_EQ(matchtest::StepOf(p), 0);
            // Compares the node itself with its home position, so a piece whose data says step 0
            // but which is drawn elsewhere fails.
            EXPECT_EQ(p->GetNode()->LocalPosition(), p->GetData()->homePos);
        }
    }
    EXPECT_FALSE(m->dice->ActiveSelf()) << "the die is hidden while the match is set up";
    EXPECT_FALSE(table.WaitingForRoll());
    // The two runs bracket the delay: no roll is possible after 0.9 s, but one is after 0.9 + 0.2
    // = 1.1 s.
    table.Run(0.9);
    EXPECT_FALSE(table.WaitingForRoll());
    table.Run(0.2);
    EXPECT_TRUE(table.WaitingForRoll());
}

}  // namespace
