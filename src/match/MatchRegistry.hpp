#pragma once

namespace match {

// Registers the match's component types: "GameManager" (its board references), "Piece" and "GameView"
// (gameManager, plus the fields every view shares). Safe to call again.
void RegisterMatchComponents();

}  // namespace match
