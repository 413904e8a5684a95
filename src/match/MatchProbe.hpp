#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "match/GameData.hpp"

namespace match {

class GameManager;

// Automation hooks for the desktop app and tests: find the live match, force the next roll, read the board.
class MatchProbe {
public:
    struct PieceState {
        ColorEnum color = ColorEnum::Yellow;
        int32_t index = 0;  // pieceIndex within the colour
        std::string name;
        int32_t step = 0;
        std::optional<int32_t> cell;  // pathIndex
        engine::Vec3 localPosition, localScale;
        engine::Vec2 canvasPosition;  // where a tap reaches it
        bool shown = false;
        bool highlighted = false;  // breathing and tappable
    };
    struct State {
        bool live = false;  // a controller exists
        GameState gameState = GameState::None;
        int32_t seat = 0;  // currPlayerIndex
        std::optional<ColorEnum> seatColor;
        int32_t lastFace = 0;  // currDiceIndex: pips - 1
        bool canRollDice = false;
        bool diceShown = false;
        engine::Vec2 diceCanvasPosition;
        std::vector<PieceState> pieces;  // in the board's piece list order
    };

    // The live controller most recently created, or null.
    static GameManager* Find();
    // The next tap on the die shows `face` (0..5). False, with a warning, without a match or for another face.
    static bool ForceNextFace(int32_t face);
    static State Dump();
    // Nothing on the board moves until a player acts: the die waits for its roll, pieces wait to be picked,
    // or no match is running.
    static bool AwaitsPlayer();
    // One JSON object; colours and states by name.
    static nlohmann::json ToJson(const State& state);
};

}  // namespace match
