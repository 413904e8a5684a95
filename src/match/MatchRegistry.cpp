/*
 * Ties the text names of the match components and their fields to C++ classes and members; the
 * names must match the data that uses them, while a renamed member needs only its pointer changed
 * here.
 */
#include "match/MatchRegistry.hpp"

#include "engine/data/ComponentRegistry.hpp"
#include "match/GameManager.hpp"
#include "match/GameView.hpp"
#include "match/Piece.hpp"
#include "ui/BaseView.hpp"

namespace match {

void RegisterMatchComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GameManager>("GameManager")
        .Field("pieceLayer", &GameManager::pieceLayer)
        .Field("path", &GameManager::path)
        .Field("dice", &GameManager::dice)
        .Field("arrow", &GameManager::arrow)
        .Field("dicePos", &GameManager::dicePos)
        .Field("endPath", &GameManager::endPath)
        .Field("pieceNodeArr", &GameManager::pieceNodeArr);
    // No fields are listed, so speeds, scales and stack offsets cannot be set by name.
    ComponentRegistry::Register<Piece>("Piece");
    ComponentRegistry::Register<GameView>("GameView")
        .Inherit<ui::BaseView>()
        .Field("gameManager", &GameView::gameManager)
        .Field("undoBtn", &GameView::undoBtn);
}

}  // namespace match
