#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

// The route of every colour as the model walks it: cell by cell, round the ring, into the colour's own column
// and back from the finish; which pieces a face lets move; what a landing does to the others.

using namespace match::model;

namespace {

constexpr int32_t Yellow = 0, Blue = 1, Red = 2, Green = 3;

struct Cell {
    int32_t step;
    int32_t pathIndex;
    bool operator==(const Cell&) const = default;
};

// Seat 0 of a two-seat table is `color`; it plays `pips` with piece 0 standing on `step`.
MatchState Lone(int32_t color, int32_t step, int32_t pips) {
    MatchState s = MatchModel::Start(*Seats::Of(std::array{color, (color + 1) % 4}), {}, 0, 1);
    s.steps[0] = static_cast<uint8_t>(step);
    s.pips = static_cast<uint8_t>(pips);
    return s;
}

std::vector<Cell> WalkCells(int32_t color, int32_t step, int32_t pips) {
    std::vector<Cell> out;
    const auto applied = MatchModel::Apply(Lone(color, step, pips), {}, 0);
    if (!applied) return out;
    for (size_t i = 0; i < applied->outcome.walkLength; ++i)
        out.push_back({applied->outcome.walk[i], applied->outcome.WalkPathIndex(i)});
    return out;
}

std::string Show(const std::vector<Cell>& cells) {
    std::string s;
    for (const auto& c : cells) s += "(" + std::to_string(c.step) + "," + std::to_string(c.pathIndex) + ")";
    return s;
}

TEST(Routes, MovesStepByStepWithWrapHomeColumnAndBounce) {
    struct Case {
        const char* what;
        int32_t color, step, pips;
        std::vector<Cell> expected;
    };
    const std::vector<Case> cases = {
        {"leaving home moves one step even on a six", Green, 0, 6, {{1, 40}}},
        {"Blue wraps from ring cell 51 to 0", Blue, 37, 2, {{38, 51}, {39, 0}}},
        {"Blue enters its home column after cell 12", Blue, 49, 3, {{50, 11}, {51, 12}, {52, 52}}},
        {"Yellow never wraps and enters after cell 51", Yellow, 49, 3, {{50, 50}, {51, 51}, {52, 52}}},
        {"Red passes 51 and 0 on the ring", Red, 24, 4, {{25, 51}, {26, 0}, {27, 1}, {28, 2}}},
        {"exact finish from 51", Green, 51, 6, {{52, 52}, {53, 53}, {54, 54}, {55, 55}, {56, 56}, {57, 57}}},
        {"55 with four bounces back to 55", Yellow, 55, 4, {{56, 56}, {57, 57}, {56, 56}, {55, 55}}},
        {"56 with six bounces back to 52", Red, 56, 6, {{57, 57}, {56, 56}, {55, 55}, {54, 54}, {53, 53}, {52, 52}}},
        {"54 with three finishes", Blue, 54, 3, {{55, 55}, {56, 56}, {57, 57}}},
        {"54 with five walks back to 55", Blue, 54, 5, {{55, 55}, {56, 56}, {57, 57}, {56, 56}, {55, 55}}},
    };
    for (const auto& c : cases) {
        const auto got = WalkCells(c.color, c.step, c.pips);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got);
    }
}

// Every reachable position of every colour, moved by every face: each step of the walk is one cell on from
// the last, and no route enters the ring cell just before its start cell.
TEST(Routes, EveryStepOfEveryRouteIsTheNextCellOfItsColour) {
    for (int32_t color = 0; color < 4; ++color) {
        const int32_t start = Board::StartCell[static_cast<size_t>(color)];
        const int32_t never = (start + 51) % 52;
        for (int32_t s = 0; s < Board::EndStep; ++s)
            for (int32_t pips = 1; pips <= 6; ++pips) {
                if (!MatchModel::CanMove(s, pips, {})) continue;
                const auto walk = WalkCells(color, s, pips);
                ASSERT_EQ(static_cast<int32_t>(walk.size()), s == 0 ? 1 : pips);
                for (const Cell& c : walk) {
                    ASSERT_GE(c.step, 1);
                    ASSERT_LE(c.step, 57);
                    const int32_t want = c.step <= 51 ? (start + c.step - 1) % 52 : c.step;
                    ASSERT_EQ(c.pathIndex, want) << "colour " << color << " from " << s << " pips " << pips;
                    ASSERT_NE(c.pathIndex, c.step <= 51 ? never : -1) << "colour " << color << " entered " << never;
                }
                // Only an exact landing finishes.
                EXPECT_EQ(walk.back().step == 57, s != 0 && s + pips == 57);
            }
    }
}

TEST(Routes, FacesChooseTheMovablePieces) {
    struct Case {
        std::array<uint8_t, 4> steps;
        int32_t pips;
        std::vector<uint8_t> movable;
    } cases[] = {
        {{0, 0, 0, 0}, 6, {0, 1, 2, 3}},  // a six frees any piece at home
        {{0, 0, 0, 0}, 3, {}},            // nothing on the board: the turn passes
        {{0, 12, 57, 53}, 4, {1, 3}},     // finished and home pieces stay
        {{0, 12, 57, 53}, 6, {0, 1, 3}},  // a six moves all but the finished
        {{57, 57, 57, 0}, 1, {}},
    };
    for (const auto& c : cases) {
        MatchState s = Lone(Yellow, 0, c.pips);
        for (size_t i = 0; i < 4; ++i) s.steps[i] = c.steps[i];
        const MoveList moves = MatchModel::LegalMoves(s, {});
        EXPECT_EQ(std::vector<uint8_t>(moves.begin(), moves.end()), c.movable);
    }
}

// Landings on a four-seat table, seat order Yellow, Blue, Red, Green: piece 0 of the seat to play moves.
TEST(Routes, CapturesOnlyOnOrdinaryRingCellsAndStacksSharers) {
    struct Placed {
        int32_t seat, piece, step;
    };
    struct Case {
        const char* what;
        int32_t seat, from, pips;
        std::vector<Placed> others;
        std::vector<PieceRef> captured;
        uint8_t stackSize;
    };
    const std::vector<Case> cases = {
        {"leaving home captures on the start cell", Blue, 0, 6, {{Red, 0, 40}, {Yellow, 0, 13}}, {{Red, 0}}, 1},
        {"two opponents on the landing cell",
         Red,
         7,
         3,
         {{Yellow, 0, 36}, {Green, 0, 49}, {Red, 1, 3}},
         {{Yellow, 0}, {Green, 0}},
         1},
        {"a safe cell is shared by any colour", Yellow, 5, 4, {{Blue, 0, 48}, {Yellow, 1, 9}}, {}, 3},
        {"same colour on an ordinary cell", Green, 2, 3, {{Green, 1, 5}}, {}, 2},
        {"home columns of different colours never meet", Blue, 50, 3, {{Red, 0, 53}, {Blue, 1, 53}}, {}, 2},
        {"cells passed over do not count", Yellow, 18, 2, {{Blue, 0, 6}, {Red, 0, 48}}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MatchState s = MatchModel::Start(Seats{}, {}, 0, (c.seat + 3) % 4);
        s.steps[static_cast<size_t>(c.seat * 4)] = static_cast<uint8_t>(c.from);
        for (const Placed& p : c.others)
            s.steps[static_cast<size_t>(p.seat * 4 + p.piece)] = static_cast<uint8_t>(p.step);
        s.pips = static_cast<uint8_t>(c.pips);
        ASSERT_EQ(s.seat, c.seat);
        const auto applied = MatchModel::Apply(s, {}, 0);
        ASSERT_TRUE(applied);
        const Outcome& o = applied->outcome;
        EXPECT_EQ(std::vector<PieceRef>(o.captured.begin(), o.captured.begin() + o.captureCount), c.captured);
        EXPECT_EQ(o.stackSize, c.stackSize);
        for (const PieceRef& r : c.captured) EXPECT_EQ(applied->state.Step(r.seat, r.piece), 0);
    }
}

}  // namespace
