#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/utils/Random.hpp"
#include "engine/parts/Draw.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "support/DisplayListDiff.hpp"

using matchtest::MatchTable;

namespace {

// The list the game keeps from frame to frame must be, every frame of a whole match, the list a new one would be:
// the opening, the die, pieces walking, captures, the seat panels and the result.
TEST(BoardDisplayListTest, AListKeptOverAWholeMatchIsEveryFrameTheListBuiltAnew) {
    MatchTable table(0.25f);
    core::Random::FixSeed(3);
    ASSERT_TRUE(table.EnterGame());
    match::GameManager* m = table.Manager();
    std::mt19937 pick(3);
    engine::DisplayList kept;
    size_t largest = 0, smallest = SIZE_MAX;
    int frame = 0;
    for (; frame < 20000 && !table.Over(); ++frame) {
        table.Frames(1);
        BuildDisplayList(table.Engine().CurrentScene(), kept);
        engine::DisplayList fresh;
        BuildDisplayList(table.Engine().CurrentScene(), fresh);
        ASSERT_EQ(testing_support::DisplayListDiff(kept, fresh), "") << "frame " << frame;
        largest = std::max(largest, kept.items.size());
        smallest = std::min(smallest, kept.items.size());
        if (table.Engine().Pointer().HasPending()) continue;
        if (table.WaitingForRoll()) {
            table.Tap(m->dice.Get());
            continue;
        }
        const std::vector<match::Piece*> lit = table.Highlighted();
        if (!lit.empty()) table.Tap(lit[pick() % lit.size()]->GetNode());
    }
    core::Random::Unfix();
    EXPECT_TRUE(table.Over()) << "the match did not end in " << frame << " frames";
    EXPECT_GT(largest, smallest) << "the list never changed its length, so its slots were never put to other use";
}

}  // namespace
