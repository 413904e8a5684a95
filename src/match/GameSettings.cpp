#include "match/GameSettings.hpp"

#include <string>

#include "core/services/AudioManager.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"

namespace match {
namespace {

void Store(const char* key, bool on) {
    if (engine::Engine* e = engine::Engine::TryGet()) e->GetPrefs().SetString(key, core::AudioManager::BoolText(on));
}

}  // namespace

// ReadSwitch reads "True"/"False" and warns about anything else, as for the sound switches. A file from before
// the switch was on by default says "False" only where a player switched it off.
bool GameSettings::AutoMove() {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) return false;
    if (!e->GetPrefs().HasKey(AutoMoveKey)) return true;
    return core::AudioManager::ReadSwitch(AutoMoveKey);
}
void GameSettings::SetAutoMove(bool on) { Store(AutoMoveKey, on); }

bool GameSettings::ColorBlind() { return engine::Engine::TryGet() && core::AudioManager::ReadSwitch(ColorBlindKey); }
void GameSettings::SetColorBlind(bool on) {
    Store(ColorBlindKey, on);
    core::EventCenter::Dispatch(core::events::ColorBlindChanged, {on});
}

}  // namespace match
