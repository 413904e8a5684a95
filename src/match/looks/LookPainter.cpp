/*
 * Recolours and reshapes the existing nodes of the board, its table and its dice to fit the chosen
 * looks. Paint joins the parts: it asks LookShop for the chosen indexes, takes the looks from
 * LookCatalog and hands them to the three static painters, which can also be called on their own
 * with another look. It runs when the component is enabled and again on LooksChanged. Most nodes
 * are found by name and skipped when absent, so renaming one silently drops its paint.
 */
#include "match/looks/LookPainter.hpp"

#include <string>

#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"
#include "match/MatchFeel.hpp"
#include "match/looks/LookShop.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(LookPainter, {core::events::LooksChanged, &LookPainter::LooksChanged});

namespace {

// The start cells carry their seat's colour in every theme.
constexpr int StartCells[] = {1, 14, 27, 40};
// The waiting die's pips against the faces' pips.
constexpr float WaitingPip = 11.0f / 12.0f;
constexpr float WaitingAlpha = 0.75f;

// Takes null so that a FindChild result can be passed straight in. The whole colour is replaced,
// alpha included.
void Tint(engine::Node* node, const engine::Color& color) {
    if (!node) return;
    if (auto* image = node->GetComponent<engine::Image>()) image->color = color;
}

bool IsStartCell(const std::string& name) {
    // The whole name is compared, so "Cell1" does not also catch "Cell10".
    for (int i : StartCells)
        if (name == "Cell" + std::to_string(i)) return true;
    return false;
}

}  // namespace

void LookPainter::PaintBoard(engine::Node* board, engine::Node* table, const BoardTheme& theme) {
    // Painted before the board is checked, so the table takes the theme even when "Static" is not
    // there.
    Tint(table, theme.table);
    engine::Node* drawn = board ? board->FindChild("Static") : nullptr;
    if (!drawn) return;
    Tint(drawn->FindChild("Border"), theme.border);
    Tint(drawn->FindChild("Frame"), theme.frame);
    Tint(drawn->FindChild("CrossH"), theme.lines);
    Tint(drawn->FindChild("CrossV"), theme.lines);
    for (const char* color : {"Yellow", "Blue", "Red", "Green"}) {
        engine::Node* yard = drawn->FindChild(std::string("Yard") + color);
        Tint(yard, theme.lines);
        Tint(yard ? yard->FindChild("Inner") : nullptr, theme.yard);
    }
    engine::Node* cells = drawn->FindChild("Cells");
    for (size_t i = 0; cells && i < cells->ChildCount(); ++i) {
        engine::Node* cell = cells->Child(i);
        auto* image = cell->GetComponent<engine::Image>();
        if (!image) continue;
        // Shape and radius are set before the name test because start cells and home columns take
        // them too; just their colours stay.
        image->shape = theme.cellShape;
        image->radius = theme.cellRadius;
        const std::string& name = cell->Name();
        if (name.rfind("Cell", 0) != 0 || IsStartCell(name)) continue;  // home columns and starts keep their seat
        image->color = theme.cell;
        Tint(cell->FindChild("Star"), theme.star);
        Tint(cell->FindChild("StarInner"), theme.cell);
    }
}

void LookPainter::PaintDice(engine::Node* dice, const DiceDesign& design) {
    // The faces hang under the die's first child, reached by position, so another node must not be
    // put in front of it.
    engine::Node* faces = dice ? dice->Child(0) : nullptr;
    for (size_t k = 0; faces && k < faces->ChildCount(); ++k) {
        engine::Node* face = faces->Child(k);
        // The face node itself draws the edge colour; its "Top" child carries the face colour.
        Tint(face, design.edge);
        for (size_t c = 0; c < face->ChildCount(); ++c) {
            engine::Node* part = face->Child(c);
            if (part->Name() == "Top") {
                Tint(part, design.face);
            } else if (part->Name().rfind("Pip", 0) == 0) {
                auto* image = part->GetComponent<engine::Image>();
                if (!image) continue;
                image->color = design.pip;
                image->shape = design.pipShape;
                image->radius = design.pipRadius;
                if (auto* rect = part->GetComponent<engine::LayoutRect>())
                    rect->size = {design.pipSize, design.pipSize};
            }
        }
    }
}

void LookPainter::PaintWaiting(engine::Node* waiting, const DiceDesign& design) {
    if (!waiting) return;
    if (auto* blank = waiting->GetComponent<engine::Image>()) {
        // Design colours from the catalog have alpha 1, so the blank's own alpha is carried over.
        const float alpha = blank->color->a;
        blank->color = engine::Color{design.face.r, design.face.g, design.face.b, alpha};
    }
    engine::Node* pips = waiting->FindChild(MatchFeel::InviteName);
    // A design with pips of size 12 gets 12 * 11 / 12 = 11 here.
    const float side = design.pipSize * WaitingPip;
    for (size_t k = 0; pips && k < pips->ChildCount(); ++k) {
        engine::Node* pip = pips->Child(k);
        auto* image = pip->GetComponent<engine::Image>();
        if (!image) continue;
        image->color = engine::Color{design.pip.r, design.pip.g, design.pip.b, WaitingAlpha};
        image->shape = design.pipShape;
        image->radius = design.pipRadius;
        if (auto* rect = pip->GetComponent<engine::LayoutRect>()) rect->size = {side, side};
    }
}

const DiceDesign& LookPainter::ChosenDice() {
    // Chosen answers with an index found in this same catalog, or with 0, which a catalog from Get
    // has, so at() stays in range.
    return LookCatalog::Get().Dice().at(LookShop::Chosen(LookKind::Dice));
}

void LookPainter::Paint() {
    engine::Node* board = GetNode();
    const LookCatalog& catalog = LookCatalog::Get();
    engine::Node* parent = board->Parent();
    PaintBoard(board, parent ? parent->FindChild("Table") : nullptr,
               catalog.Boards().at(LookShop::Chosen(LookKind::Board)));
    engine::Node* dice = board->FindChild("Dice");
    PaintDice(dice, ChosenDice());
    PaintWaiting(dice ? dice->FindChild(MatchFeel::WaitingName) : nullptr, ChosenDice());
}

void LookPainter::LooksChanged(const engine::Args&) {
    Paint();
}

void LookPainter::OnEnable() {
    RegisterEvents();
    // Painting on enable catches up with choices made while the component was not listening.
    Paint();
}

void LookPainter::OnDisable() {
    UnregisterEvents();
}

}  // namespace match
