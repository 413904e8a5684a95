#include "match/GameData.hpp"

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"

namespace match {

std::string_view ColorName(ColorEnum color) {
    switch (color) {
        case ColorEnum::Yellow: return "Yellow";
        case ColorEnum::Blue: return "Blue";
        case ColorEnum::Red: return "Red";
        case ColorEnum::Green: return "Green";
    }
    return "";
}

std::optional<ColorEnum> ColorFromName(std::string_view name) {
    for (ColorEnum c : {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green})
        if (ColorName(c) == name) return c;
    return std::nullopt;
}

GameData* GameData::Instance() {
    // Never destroyed or reset while the process runs.
    static GameData* instance = new GameData();
    return instance;
}

void GameData::SetState(GameState requested) {
    GameState current = gameState;
    if (requested == current) return;
    if (requested == GameState::Start && current != GameState::Pause) {
        // Listeners still see the old state; one of them may change it.
        core::EventCenter::Dispatch(core::events::GameStart);
        current = gameState;
    }
    if (requested == GameState::Start && current == GameState::Pause) {
        core::EventCenter::Dispatch(core::events::GameResume);
        gameState = GameState::Start;
    } else if (requested == GameState::Pause && current == GameState::Start) {
        core::EventCenter::Dispatch(core::events::GamePause);
    } else if (requested == GameState::End && current != GameState::End) {
        gameState = GameState::End;
        core::EventCenter::Dispatch(core::events::GameEnd);
    }
    if (gameState != requested) gameState = requested;
}

void GameData::ChangeGold(int32_t amount, bool add) {
    engine::Prefs& prefs = engine::Engine::Get().GetPrefs();
    const int32_t old = prefs.GetInt(GoldKey, DefaultGold);  // always the stored balance, never `gold`
    // No bounds by design; wrap like the 32-bit arithmetic it stands for instead of overflowing.
    const auto next = static_cast<int32_t>(static_cast<uint32_t>(old) +
                                           (add ? static_cast<uint32_t>(amount) : 0u - static_cast<uint32_t>(amount)));
    gold = next;
    prefs.SetInt(GoldKey, next);
    core::EventCenter::Dispatch(core::events::UpdateGold, {old, next});
}

}  // namespace match
