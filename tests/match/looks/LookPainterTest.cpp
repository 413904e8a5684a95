/*
 * Checks that painting a look changes the board's images as the catalogue says and that the first
 * look restores the original drawing exactly. The fixture enters a game and keeps the board and
 * table nodes for the tests. One test calls the painter directly and compares snapshots of the
 * images taken before, during and after. The other chooses looks through the shop and expects the
 * running game to repaint itself, including the die that is waiting to be rolled.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../MatchTable.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/looks/LookCatalog.hpp"
#include "match/looks/LookPainter.hpp"
#include "match/looks/LookShop.hpp"

namespace {

using match::LookCatalog;
using match::LookKind;
using match::LookPainter;
using match::LookShop;

// Every image's colour, shape, radius and size under a node, in tree order.
struct Drawn {
    // Names from the root down to the node, so a mismatch in the tree's layout also makes two
    // snapshots differ.
    std::string path;
    engine::Color color;
    engine::Shape shape;
    float radius;
    engine::Vec2 size;
    bool operator==(const Drawn&) const = default;
};

// Walks depth first with a parent before its children. Snapshots are compared entry by entry, so
// the order has to be the same on each walk.
void Collect(engine::Node* n, const std::string& path, std::vector<Drawn>& out) {
    if (auto* image = n->GetComponent<engine::Image>()) {
        const auto* rect = n->GetComponent<engine::LayoutRect>();
        // An image without a layout rectangle is recorded with size zero instead of being skipped.
        out.push_back({path, image->color, image->shape, image->radius, rect ? rect->size.Get() : engine::Vec2{}});
    }
    for (size_t i = 0; i < n->ChildCount(); ++i) Collect(n->Child(i), path + "/" + n->Child(i)->Name(), out);
}

// The table is a sibling of the board, not a child, so a walk from the board alone would miss it.
std::vector<Drawn> Snapshot(engine::Node* board, engine::Node* table) {
    std::vector<Drawn> out;
    Collect(board, "Board", out);
    Collect(table, "Table", out);
    return out;
}

// Follows child names below root, which is not named in the path itself. Once a name is missing
// the node stays null through the remaining names, so the result is null both for a broken path
// and for a node without an image.
engine::Image* ImageAt(engine::Node* root, std::initializer_list<const char*> path) {
    engine::Node* n = root;
    for (const char* name : path) n = n ? n->FindChild(name) : nullptr;
    return n ? n->GetComponent<engine::Image>() : nullptr;
}

class LookPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use board
        // and table without checking them.
        ASSERT_TRUE(t.EnterGame());
        board = t.Manager()->GetNode();
        table = board->Parent()->FindChild("Table");
        ASSERT_NE(table, nullptr);
    }
    // Owns the running game that the two node pointers below point into.
    matchtest::MatchTable t;
    engine::Node* board = nullptr;
    engine::Node* table = nullptr;
};

// The free first look is the board as the template draws it: another look changes cells, colours and pips,
// and going back to the first gives the very same drawing, so a default game looks (and replays) as before.
TEST_F(LookPainterTest, TheFirstLookIsTheBoardAsDrawnAndOthersChangeOnlyTheLook) {
    engine::Image* cell = ImageAt(board, {"Static", "Cells", "Cell0"});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shape.Get(), engine::Shape::Rect);
    EXPECT_EQ(cell->color.Get(), (engine::Color{1, 1, 1, 1}));
    // Taken before anything is painted, as the reference for the return to the first look.
    const std::vector<Drawn> drawn = Snapshot(board, table);
    const LookCatalog& c = LookCatalog::Get();
    engine::Image* start = ImageAt(board, {"Static", "Cells", "Cell1"});
    engine::Image* home = ImageAt(board, {"Static", "Cells", "HomeRed0"});
    ASSERT_TRUE(start && home);
    // Copies of the colours, not references, since the images are about to be repainted.
    const engine::Color startColor = start->color, homeColor = home->color;

    // The last look in each list serves as the other look, so the test names no particular id.
    LookPainter::PaintBoard(board, table, c.Boards().back());
    LookPainter::PaintDice(board->FindChild("Dice"), c.Dice().back());
    EXPECT_NE(Snapshot(board, table), drawn);
    EXPECT_EQ(cell->shape.Get(), c.Boards().back().cellShape);
    EXPECT_EQ(cell->color.Get(), c.Boards().back().cell);
    EXPECT_EQ(table->GetComponent<engine::Image>()->color.Get(), c.Boards().back().table);
    EXPECT_EQ(start->color.Get(), startColor) << "a start cell keeps its seat's colour";
    EXPECT_EQ(home->color.Get(), homeColor) << "a home column keeps its seat's colour";
    engine::Image* pip = ImageAt(board, {"Dice", "Faces", "Face6", "Pip0"});
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->shape.Get(), c.Dice().back().pipShape);
    EXPECT_EQ(pip->color.Get(), c.Dice().back().pip);

    LookPainter::PaintBoard(board, table, c.Boards().front());
    LookPainter::PaintDice(board->FindChild("Dice"), c.Dice().front());
    // Compares shape, radius and size as well as colour: a property that another look changes and
    // the first look does not set again would show up here.
    EXPECT_EQ(Snapshot(board, table), drawn);
}

// A look chosen while the board is up shows at once, the waiting die included.
TEST_F(LookPainterTest, AChoiceRepaintsTheBoardOnScreen) {
    // Marks the second look of each kind as owned, so that Choose can take it without a purchase.
    t.Engine().GetPrefs().SetString(LookShop::BoardOwnedKey, LookCatalog::Get().IdAt(LookKind::Board, 1));
    t.Engine().GetPrefs().SetString(LookShop::DiceOwnedKey, LookCatalog::Get().IdAt(LookKind::Dice, 1));
    // The waiting die has to be on screen before the choice, because its repainting is part of
    // what is checked.
    ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll(); }, 10));
    ASSERT_TRUE(LookShop::Choose(LookKind::Board, 1));
    ASSERT_TRUE(LookShop::Choose(LookKind::Dice, 1));
    const match::BoardTheme& theme = LookCatalog::Get().Boards()[1];
    const match::DiceDesign& design = LookCatalog::Get().Dice()[1];
    EXPECT_EQ(ImageAt(board, {"Static", "Cells", "Cell0"})->shape.Get(), theme.cellShape);
    EXPECT_EQ(ImageAt(board, {"Static", "Frame"})->color.Get(), theme.frame);
    EXPECT_EQ(ImageAt(board, {"Dice", "Faces", "Face1", "Top"})->color.Get(), design.face);
    engine::Image* waiting = ImageAt(board, {"Dice", match::MatchFeel::WaitingName});
    ASSERT_NE(waiting, nullptr);
    // Red and blue are compared instead of the whole colour, so the check does not depend on the
    // waiting die's alpha.
    EXPECT_EQ(waiting->color->r, design.face.r);
    EXPECT_EQ(waiting->color->b, design.face.b);
    // Rolling after the choice shows that the faces keep the new design once the die is in use.
    t.Roll(3);
    EXPECT_EQ(ImageAt(board, {"Dice", "Faces", "Face3", "Pip0"})->color.Get(), design.pip);
}

}  // namespace
