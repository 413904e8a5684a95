#pragma once

#include <cstdint>

#include "engine/input/Keys.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/LudoPlayerData.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class GameManager;
class MatchHint;
class Piece;

// Keyboard play on the board: Space or Enter rolls the waiting die; Tab and the arrows move a focus ring over
// the pieces that may move (in the order the turn flow lists them); Enter moves the focused piece; 1 to 4
// move that piece of the seat to play; H asks for a hint (as the hint button does); Escape with no pop-up open asks for
// the pause pop-up ("PauseRequested"). Keys act through the same buttons a tap would, so a key can do nothing a tap
// could not.
class MatchKeys : public ui::BaseComponent {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<MatchHint> hint;

    // Handles one press; false when the board has no use for it.
    bool Handle(const engine::KeyPress& press);
    // The piece under the focus ring, or null when no piece may be picked.
    Piece* Focused();
    // The current seat's pieces that accept a pick now, in turn-flow order.
    SeatPieceList Movable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // The ring follows the focused piece, which moves or changes only in frames that run anyway.
    double UpdateDueIn() const override { return Forever; }
    void OnDestroy() override;

private:
    void MoveFocus(int by);
    void PlaceRing(Piece* piece);
    static bool Click(engine::Node* node);

    engine::Ref<Piece> focused_;
    engine::Ref<engine::Node> ring_;
    uint64_t handle_ = 0;
};

}  // namespace match
