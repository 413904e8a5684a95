#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace match {

enum class GameState : int32_t { None = 0, Start = 1, End = 2, Pause = 3 };
// Also an index into per-colour tables, and (by name) the text in piece node names.
enum class ColorEnum : int32_t { Yellow = 0, Blue = 1, Red = 2, Green = 3 };
enum class GameTypeEnum : int32_t { Two = 0, Four = 1 };

// "Yellow", "Blue", "Red", "Green".
std::string_view ColorName(ColorEnum color);
// The colour whose name is exactly `name`; none for anything else.
std::optional<ColorEnum> ColorFromName(std::string_view name);

// The process-wide record of the match state, the table, the last winner and the gold balance.
class GameData {
public:
    static GameData* Instance();

    GameState GetState() const { return gameState; }
    // Changes the state and announces the transition ("GameStart", "GameResume", "GamePause", "GameEnd").
    void SetState(GameState requested);
    // Re-reads the stored balance ("GoldKey", 5000 when absent), adds or subtracts `amount`, stores it and
    // announces "UpdateGold" with the old and the new balance.
    void ChangeGold(int32_t amount, bool add);

    GameState gameState = GameState::None;
    ColorEnum winColor = ColorEnum::Yellow;
    int32_t gold = 0;

    static constexpr const char* GoldKey = "GoldKey";
    static constexpr int32_t DefaultGold = 5000;

private:
    GameData() = default;
};

}  // namespace match
