#pragma once

#include "match/looks/LookCatalog.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseComponent.hpp"

namespace engine {
class Node;
}

namespace match {

// Draws the board it sits on (the node holding "Static" and "Dice") and the table behind it ("Table", a sibling)
// in the chosen board theme and dice design, now and whenever the choice changes. Only colours, cell shapes
// and pips change; the nodes stay, so everything that finds them by name keeps working.
class LookPainter : public ui::BaseComponent {
public:
    static void PaintBoard(engine::Node* board, engine::Node* table, const BoardTheme& theme);
    static void PaintDice(engine::Node* dice, const DiceDesign& design);
    // The pips of the die's waiting look (MatchFeel's "Waiting"), drawn a little smaller and fainter.
    static void PaintWaiting(engine::Node* waiting, const DiceDesign& design);
    static const DiceDesign& ChosenDice();
    // Both, in the looks the preferences choose.
    void Paint();
    // Listener of "LooksChanged".
    void LooksChanged(const engine::Args& args);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace match
