#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "match/GameData.hpp"
#include "match/LudoPlayerData.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "match/model/RuleSet.hpp"

namespace match {

class Piece;

// The nodes of one board and its seats, as the placer reads them.
struct BoardNodes {
    engine::Node* board = nullptr;  // the colours a table leaves out are hidden under it
    engine::Node* pieceLayer = nullptr;
    engine::Node* path = nullptr;
    engine::Node* dice = nullptr;
    engine::Node* dicePos = nullptr;
    const std::vector<engine::Ref<engine::Node>>* endPath = nullptr;
    std::vector<LudoPlayerData>* seats = nullptr;
};

// Where the pieces stand on a board: cells, resting spots, stacks, drawing order, the die, and a whole match
// state laid out at once. It moves nodes only; the rules are the model's.
class BoardPlacer {
public:
    static constexpr engine::Vec2 CellSize{41, 41};

    explicit BoardPlacer(const BoardNodes& nodes) : n_(nodes) {}
    const BoardNodes& Nodes() const { return n_; }

    // Quadrants for a group sharing a cell, mover first; empty when the cell needs no layout.
    static std::vector<int32_t> StackQuadrants(size_t groupSize, bool safeCell);

    Piece* PieceAt(model::PieceRef ref) const;
    // The seat and index of a piece of this board; nothing for a piece that takes no part.
    std::optional<model::PieceRef> RefOf(const Piece& piece) const;
    // The die's flips, `flips` faces `interval` s apart from face `from`, each showing the next face; then
    // `landed`.
    void FlipDie(int flips, float interval, int32_t from, std::function<void()> landed) const;
    // The die in the corner of `color`, shown.
    void PlaceDie(ColorEnum color) const;
    // Face k shows k + 1 pips; every other face hidden.
    void ShowFace(int32_t face) const;
    // The local position of cell `index`; colorIndex picks the home column above 51.
    engine::Vec3 CellPosition(int index, int colorIndex) const;
    // Where a piece of `color` on `step` stands; `fallback` when the board lacks the anchor (logged).
    engine::Vec3 StepPosition(int32_t step, ColorEnum color, engine::Vec3 fallback) const;
    // A finished piece on resting spot `spotIndex` (0..3) of its colour, at finished size.
    void PlaceFinished(Piece* piece, int32_t spotIndex) const;
    // The pieces sharing the landing cell, in quadrants, as a landing lays them out.
    void LayOutStack(const model::Outcome& o) const;
    // Every piece where `state` puts it, shared cells laid out, drawing order sorted.
    void PlaceAll(const model::MatchState& state, const model::RuleSet& rules) const;
    // Lower on the screen draws later, over what stands above it.
    void Sort() const;

private:
    BoardNodes n_;
};

}  // namespace match
