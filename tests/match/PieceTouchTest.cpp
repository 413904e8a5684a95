#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/utils/Random.hpp"
#include "engine/Engine.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Value.hpp"
#include "match/GameManager.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/PieceTouch.hpp"

// Taps among movable pieces whose hit areas overlap reach the piece under the finger, on the wide and the
// upright layout of the real board.

using match::ColorEnum;
using match::Piece;
using match::PieceTouch;
using matchtest::MatchTable;

namespace {

TEST(PieceTouchTest, TheNearestCentreAmongTouchedCandidatesWinsAndTheHitPieceWinsATie) {
    struct Case {
        std::string name;
        std::vector<PieceTouch::Candidate> candidates;
        size_t hit, meant;
    } cases[] = {
        {"the hit piece is nearest", {{{0, 0}, true}, {{41, 0}, true}}, 0, 0},
        {"a neighbour drawn under it is nearer", {{{0, 0}, true}, {{41, 0}, true}}, 1, 0},
        {"a nearer piece the touch misses does not count", {{{0, 0}, false}, {{41, 0}, true}}, 1, 1},
        {"a stack's pieces share a centre: the hit one stays", {{{41, 0}, true}, {{41, 0}, true}}, 1, 1},
        {"nothing else touched", {{{41, 0}, true}}, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PieceTouch::Nearest(c.candidates, {5, 0}, c.hit), c.meant) << c.name;
}

// Two pieces of one seat stacked on a cell, one piece of the same seat on the next: all may move.
struct Neighbours {
    std::string name;
    int stackStep, singleStep;
};

const Neighbours Layouts[] = {
    {"on the ring", 10, 11},
    {"at the home column's entry", 51, 52},
    {"on the start cell beside the yard", 1, 0},
};

struct Shape {
    std::string name;
    engine::Vec2 canvas;
};

const Shape Shapes[] = {{"wide", {1920, 1080}}, {"upright", {1080, 2398}}};

class PieceTouchOnBoard : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        core::Random::FixSeed(5);
        table.Engine().SetCanvasSize(GetParam().canvas);
        ASSERT_TRUE(table.EnterGame());
        ASSERT_NO_FATAL_FAILURE(table.TurnTo(ColorEnum::Yellow));
        // Every tap a piece hands on is noted instead of played.
        for (Piece* p : table.AllPieces()) p->onTap = [this](Piece& tapped) { dealt.push_back(&tapped); };
    }

    // The layout, with every piece in it lit as a roll would light it; pieces are drawn in their index order, so
    // the lone piece is drawn over the stack or under it.
    void Lay(const Neighbours& n, int single) {
        int quadrant = 0;
        for (int k = 0; k < 3; ++k) {
            Piece* p = table.PieceOf(ColorEnum::Yellow, k);
            table.Place(p, k == single ? n.singleStep : n.stackStep);
            if (k != single) p->SetStackOffset(quadrant++);
        }
        table.Run(0.5);  // the stack has shrunk
        for (int k = 0; k < 3; ++k) {
            Piece* p = table.PieceOf(ColorEnum::Yellow, k);
            p->SetClickable(true);
            if (k != single) p->SetCellCatcher(true);
        }
    }
    Piece* TapAt(engine::Vec2 at) {
        dealt.clear();
        table.Engine().Pointer().Down(at);
        table.Frames(1);
        table.Engine().Pointer().Up(at);
        table.Frames(1);
        return dealt.size() == 1 ? dealt[0] : nullptr;
    }
    engine::Vec2 CellCentre(Piece* p) {
        engine::Node* n = p->GetNode();
        const engine::Vec3 w = n->Parent()->LocalToWorld(n->LocalPosition() - p->StackOffset());
        return {w.x, w.y};
    }

    MatchTable table;
    std::vector<Piece*> dealt;
};

TEST_P(PieceTouchOnBoard, ATapOnACellMovesThePieceOnIt) {
    for (const Neighbours& n : Layouts)
        for (int single : {0, 2}) {
            SCOPED_TRACE(GetParam().name + ", " + n.name +
                         (single == 0 ? ", drawn under the stack" : ", drawn over it"));
            Lay(n, single);
            Piece* lone = table.PieceOf(ColorEnum::Yellow, single);
            Piece* stacked = table.PieceOf(ColorEnum::Yellow, 1);
            EXPECT_EQ(TapAt(CellCentre(lone)), lone) << "the tap on the lone piece's centre";
            // A little off the centre, towards the stack: still the lone piece's cell.
            const engine::Vec2 a = CellCentre(lone), b = CellCentre(stacked);
            const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
            const float off = std::min(15.0f, 0.3f * length) / length;
            EXPECT_EQ(TapAt({a.x + dx * off, a.y + dy * off}), lone) << "off centre";
            Piece* onStack = TapAt(CellCentre(stacked));
            EXPECT_TRUE(onStack && onStack != lone)
                << "the tap on the stack's cell moved " << (onStack ? onStack->GetNode()->Name() : "nothing");
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PieceTouchOnBoard, ::testing::ValuesIn(Shapes),
                         [](const auto& info) { return info.param.name == "wide" ? "Wide" : "Upright"; });

}  // namespace
