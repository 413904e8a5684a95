#pragma once

namespace core {

// The one speed factor of the game's own pacing (the computer seats' pauses and the like): 2 plays twice as
// fast, 0.5 half as fast. The settings own the value; everything that paces itself reads it here.
class GameSpeed {
public:
    static float Factor();
    // Values outside 0.25..4 are brought into that range; a value that is not a number keeps the old one.
    static void SetFactor(float factor);
    // A pause of `seconds` at normal speed, at the current speed.
    static float Scaled(float seconds) { return seconds / Factor(); }

    static constexpr float MinFactor = 0.25f;
    static constexpr float MaxFactor = 4.0f;
};

}  // namespace core
