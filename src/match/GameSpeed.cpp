/*
 * Keeps the chosen speed in the preferences as text: Set writes what Name gives, and Current reads
 * it back through FromName. Without an engine, Set stores nothing and Current answers Normal.
 */
#include "match/GameSpeed.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"

namespace match {

std::string_view GameSpeed::Name(Speed speed) {
    switch (speed) {
        case Speed::Fast:
            return "Fast";
        case Speed::Instant:
            return "Instant";
        case Speed::Normal:
            break;
    }
    return "Normal";
}

std::optional<GameSpeed::Speed> GameSpeed::FromName(std::string_view name) {
    // The match is exact, so "fast" finds nothing. A speed missing from this list could be stored
    // but not read back.
    for (Speed s : {Speed::Normal, Speed::Fast, Speed::Instant})
        if (Name(s) == name) return s;
    return std::nullopt;
}

GameSpeed::Speed GameSpeed::Current() {
    engine::Engine* e = engine::Engine::TryGet();
    if (!e || !e->GetPrefs().HasKey(PrefKey)) return Speed::Normal;
    const std::string text = e->GetPrefs().GetString(PrefKey);
    if (auto s = FromName(text)) return *s;
    // Read on every animated step: say it once for each bad value, not every step.
    static std::string warned;
    // Only the latest bad text is remembered, so a different one warns again.
    if (warned != text) {
        warned = text;
        engine::Log::Warning(std::string("GameSpeed: \"") + PrefKey + "\" holds '" + text + "', using Normal");
    }
    return Speed::Normal;
}

void GameSpeed::Set(Speed speed) {
    if (engine::Engine* e = engine::Engine::TryGet()) e->GetPrefs().SetString(PrefKey, std::string(Name(speed)));
}

GameSpeed::Speed GameSpeed::Next(Speed speed) {
    // Instant wraps round to Normal, so repeated calls cycle through the speeds.
    return speed == Speed::Normal ? Speed::Fast : speed == Speed::Fast ? Speed::Instant : Speed::Normal;
}

}  // namespace match
