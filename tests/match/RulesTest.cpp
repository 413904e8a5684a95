/*
 * Checks the match rules as plain functions on numbers, with no board or engine: how a piece walks
 * its route, which pieces a roll may move, whose turn follows, what a landing captures or joins,
 * and what a computer chooses from. A position is a step, 0 at home, 1 to 51 on the shared ring
 * and 52 to 57 in the home column, together with the index of its cell. Ring indices run from 0 to
 * 51 and depend on the colour's start cell, while home column indices equal the step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/Rules.hpp"

using match::Rules;

namespace {

// The colour numbers also index Rules::StartIndex. The start cells that follow from the cases
// below are 1, 14, 27 and 40, in this order.
constexpr int32_t Yellow = 0, Blue = 1, Red = 2, Green = 3;

struct Cell {
    int32_t step;
    int32_t pathIndex;
    bool operator==(const Cell&) const = default;
};

// Flattens a walk for comparison: one cell for each single step, without the starting position.
// The 1 sets the piece walking forward. A step with no cell shows as -1, which matches no expected
// cell.
std::vector<Cell> WalkCells(int32_t color, int32_t step, std::optional<int32_t> pathIndex, int32_t face) {
    std::vector<Cell> out;
    for (const auto& p : Rules::Walk({step, pathIndex, 1}, color, face)) out.push_back({p.step, p.pathIndex.value_or(-1)});
    return out;
}

std::string Show(const std::vector<Cell>& cells) {
    std::string s;
    for (const auto& c : cells) s += "(" + std::to_string(c.step) + "," + std::to_string(c.pathIndex) + ")";
    return s;
}

struct WalkCase {
    const char* what;
    int32_t color, step;
    std::optional<int32_t> pathIndex;
    // Zero-based: 5 is a six, so a piece already on the board makes face + 1 steps.
    int32_t face;
    std::vector<Cell> expected;
};

TEST(RulesWalk, MovesStepByStepWithWrapHomeColumnAndBounce) {
    // A worked bounce: Blue at 54 with face 4 makes five steps, 55, 56, 57, 56, 55, turning at the
    // finish and ending one step ahead of where it began. For the wrap, Blue at step 37 stands on
    // 14 + 36 = 50 and goes on to 51 and then 0.
    const std::vector<WalkCase> cases = {
        {"leaving home lands on the start cell whatever the record held", Blue, 0, 30, 5, {{1, 14}}},
        {"leaving home moves one step even on a six", Green, 0, std::nullopt, 5, {{1, 40}}},
        {"Blue wraps from ring cell 51 to 0", Blue, 37, 50, 1, {{38, 51}, {39, 0}}},
        {"Blue enters its home column after cell 12", Blue, 49, 10, 2, {{50, 11}, {51, 12}, {52, 52}}},
        {"Yellow never wraps and enters after cell 51", Yellow, 49, 49, 2, {{50, 50}, {51, 51}, {52, 52}}},
        {"Red passes 51 and 0 on the ring", Red, 24, 50, 3, {{25, 51}, {26, 0}, {27, 1}, {28, 2}}},
        {"exact finish from 51", Green, 51, 38, 5, {{52, 52}, {53, 53}, {54, 54}, {55, 55}, {56, 56}, {57, 57}}},
        {"55 with four bounces back to 55", Yellow, 55, 55, 3, {{56, 56}, {57, 57}, {56, 56}, {55, 55}}},
        {"56 with six bounces back to 52", Red, 56, 56, 5, {{57, 57}, {56, 56}, {55, 55}, {54, 54}, {53, 53}, {52, 52}}},
        {"54 with three finishes", Blue, 54, 54, 2, {{55, 55}, {56, 56}, {57, 57}}},
        {"54 with five walks back to 55", Blue, 54, 54, 4, {{55, 55}, {56, 56}, {57, 57}, {56, 56}, {55, 55}}},
    };
    for (const auto& c : cases) {
        const auto got = WalkCells(c.color, c.step, c.pathIndex, c.face);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got);
    }
}

TEST(RulesWalk, DirectionTurnsAtTheFinishAndOnlyBackOnStep51) {
    Rules::Progress p{56, 56, 1};
    Rules::Step(p, Red);
    // Arriving on the finish leaves the direction forward; it flips only when another step is
    // taken from there.
    EXPECT_EQ(p.baseNum, 1);
    Rules::Step(p, Red);  // standing on the finish: the next step goes back
    EXPECT_EQ(p, (Rules::Progress{56, 56, -1}));
    Rules::Progress q{51, 12, -1};  // a backward walk that reached the ring turns forward again
    Rules::Step(q, Blue);
    EXPECT_EQ(q, (Rules::Progress{52, 52, 1}));
}

// Every reachable position of every colour, moved by every face, keeps the record's invariants after
// each single step, and no route enters the ring cell just before its start cell.
TEST(RulesWalk, EveryStepOfEveryRouteKeepsTheRecordInvariants) {
    for (int32_t color = 0; color < 4; ++color) {
        const int32_t start = Rules::StartIndex[static_cast<size_t>(color)];
        // A route uses 51 of the 52 ring cells. Blue starts on 14 and leaves the ring after cell
        // 12, so (14 + 51) % 52 = 13 is the one it misses.
        const int32_t never = (start + 51) % 52;
        for (int32_t s = 0; s < Rules::EndStep; ++s) {
            std::optional<int32_t> cell;
            // Step 1 is the start cell itself, hence the - 1: Blue on step 39 stands on (14 + 38)
            // % 52 = 0.
            if (s >= 1 && s <= 51) cell = (start + s - 1) % 52;
            if (s >= 52) cell = s;
            for (int32_t face = 0; face < 6; ++face) {
                // Leaves out rolls that may not move the piece, such as anything but a six at
                // home.
                if (!Rules::CanMove(s, face)) continue;
                const auto walk = Rules::Walk({s, cell, 1}, color, face);
                ASSERT_EQ(static_cast<int32_t>(walk.size()), s == 0 ? 1 : face + 1);
                for (const auto& p : walk) {
                    ASSERT_TRUE(p.pathIndex.has_value());
                    ASSERT_GE(p.step, 1);
                    ASSERT_LE(p.step, 57);
                    const int32_t want = p.step <= 51 ? (start + p.step - 1) % 52 : p.step;
                    ASSERT_EQ(*p.pathIndex, want) << "colour " << color << " from " << s << " face " << face;
                    // The home column has no cell to avoid, so there the index is compared with
                    // -1.
                    ASSERT_NE(*p.pathIndex, p.step <= 51 ? never : -1) << "colour " << color << " entered " << never;
                }
                // Only an exact landing finishes.
                EXPECT_EQ(walk.back().step == 57, s != 0 && s + face + 1 == 57);
            }
        }
    }
}

TEST(RulesTurn, FacesChooseTheMovablePieces) {
    struct Case {
        std::vector<int32_t> steps;
        int32_t face;
        std::vector<size_t> movable;
    } cases[] = {
        {{0, 0, 0, 0}, 5, {0, 1, 2, 3}},  // a six frees any piece at home
        {{0, 0, 0, 0}, 2, {}},            // nothing on the board: the turn passes
        {{0, 12, 57, 53}, 3, {1, 3}},     // finished and home pieces stay
        {{0, 12, 57, 53}, 5, {0, 1, 3}},  // a six moves all but the finished
        {{57, 57, 57, 0}, 0, {}},
    };
    // The result lists piece indices in rising order. Overshooting does not bar a move: the piece
    // on 53 may move on a six, since its walk turns back at 57.
    for (const auto& c : cases) EXPECT_EQ(Rules::Movable(c.steps, c.face), c.movable);
}

// NextSeat takes the seat, the zero-based face and the number of seats. ClampSeat sends an index
// equal to the seat count to 0 and leaves one within the table as it is.
TEST(RulesTurn, SixRollsAgainOtherwiseTheNextSeatWrapping) {
    EXPECT_EQ(Rules::NextSeat(2, 5, 4), 2);
    EXPECT_EQ(Rules::NextSeat(2, 4, 4), 3);
    EXPECT_EQ(Rules::NextSeat(3, 0, 4), 0);
    EXPECT_EQ(Rules::NextSeat(1, 3, 2), 0);
    EXPECT_EQ(Rules::ClampSeat(4, 4), 0);
    EXPECT_EQ(Rules::ClampSeat(3, 4), 3);
}

TEST(RulesTurn, TwoSeatTableLeavesOutTheSecondAndFourthGroups) {
    std::vector<size_t> skipped;
    // Each group is four indices. The loop runs on to 23, past the fourth group, where nothing may
    // be skipped.
    for (size_t i = 0; i < 24; ++i)
        if (Rules::SkippedOnTwoSeats(i)) skipped.push_back(i);
    EXPECT_EQ(skipped, (std::vector<size_t>{4, 5, 6, 7, 12, 13, 14, 15}));
}

TEST(RulesTurn, WinNeedsAllFourFinished) {
    EXPECT_TRUE(Rules::HasWon({57, 57, 57, 57}));
    EXPECT_FALSE(Rules::HasWon({57, 57, 57, 56}));
    // An empty list needs its own answer, because a bare check that all pieces are on 57 would
    // hold for it.
    EXPECT_FALSE(Rules::HasWon({}));
}

// The three result lists hold indices into `others`; the mover itself appears in none of them.
struct LandingCase {
    const char* what;
    Rules::PieceRecord mover;
    std::vector<Rules::PieceRecord> others;
    std::vector<size_t> captured, same, safe;
};

// Cell and colour together decide the list. Cell 9 is safe, so both colours there go into
// safeGroup, while on cell 14, Blue's start, Red is captured. In the home column an equal index is
// not enough: Red and Blue on 53 stand in separate columns, so only the other Blue is grouped.
TEST(RulesLanding, CapturesOnlyOnOrdinaryRingCellsAndGroupsSharers) {
    const std::vector<LandingCase> cases = {
        {"leaving home captures on the start cell", {Blue, 1, 14}, {{Red, 40, 14}, {Yellow, 13, 13}}, {0}, {}, {}},
        {"two opponents on the landing cell", {Red, 10, 36}, {{Yellow, 36, 36}, {Green, 49, 36}, {Red, 3, 29}}, {0, 1}, {}, {}},
        {"a safe cell is shared by any colour", {Yellow, 9, 9}, {{Blue, 48, 9}, {Yellow, 9, 9}}, {}, {}, {0, 1}},
        {"same colour on an ordinary cell", {Green, 5, 44}, {{Green, 5, 44}, {Green, 0, std::nullopt}}, {}, {0}, {}},
        {"home columns of different colours never meet", {Blue, 53, 53}, {{Red, 53, 53}, {Blue, 53, 53}}, {}, {1}, {}},
        {"cells passed over do not count", {Yellow, 20, 20}, {{Blue, 6, 19}, {Red, 48, 21}}, {}, {}, {}},
        {"pieces at home are nowhere", {Yellow, 1, 1}, {{Blue, 0, std::nullopt}}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto got = Rules::ResolveLanding(c.mover, c.others);
        EXPECT_EQ(got.captured, c.captured) << c.what;
        EXPECT_EQ(got.sameGroup, c.same) << c.what;
        EXPECT_EQ(got.safeGroup, c.safe) << c.what;
    }
}

TEST(RulesLanding, StackQuadrantsPairsOnTheDiagonalOnlyOnSafeCells) {
    EXPECT_TRUE(Rules::StackQuadrants(1, false).empty());
    EXPECT_EQ(Rules::StackQuadrants(2, false), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Rules::StackQuadrants(2, true), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Rules::StackQuadrants(3, true), (std::vector<int32_t>{0, 1, 2}));
    // Index 4 lies beyond the four quadrants; a piece given it sits on the cell's centre.
    EXPECT_EQ(Rules::StackQuadrants(5, true), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(RulesComputer, ChoosesFromTheFirstNonEmptySet) {
    struct Case {
        const char* what;
        std::vector<int32_t> steps;
        // Counts from 1, unlike the faces above: 6 is a six, and a piece finishes exactly when
        // step + pips is 57.
        int32_t pips;
        std::vector<size_t> choices;
    } cases[] = {
        {"a six frees home pieces first", {0, 30, 51, 0}, 6, {0, 3}},
        {"then exact finishers", {0, 52, 51, 54}, 3, {3}},
        {"a six with nobody at home finishes", {51, 52, 20, 57}, 6, {0}},
        {"then ring pieces", {0, 20, 53, 1}, 2, {1, 3}},
        {"then anything on the board", {0, 53, 57, 56}, 5, {1, 3}},
        {"nothing to move", {0, 0, 57, 0}, 4, {}},
    };
    // With two pips on {0, 20, 53, 1} the home piece is stuck and 53 + 2 = 55 is no finish, so the
    // ring pieces 1 and 3 are offered. With five on {0, 53, 57, 56} nobody finishes or stands on
    // the ring, which leaves both home column pieces, though either would bounce.
    for (const auto& c : cases) EXPECT_EQ(Rules::ComputerChoices(c.steps, c.pips), c.choices) << c.what;
}

}  // namespace
