#pragma once

#include <optional>
#include <string_view>

namespace match {

// How fast the match animates, stored as "AnimSpeed". Everything that waits or moves on the board scales its
// time through Scaled, so Normal keeps every timing as it is, Fast halves them and Instant makes them zero
// (moves jump, the die shows its face at once). Computer seats scale their thinking pauses the same way.
class GameSpeed {
public:
    enum class Speed { Normal, Fast, Instant };

    static constexpr const char* PrefKey = "AnimSpeed";

    // The stored speed; Normal when absent or unreadable (a warning names the key once per bad value).
    static Speed Current();
    static void Set(Speed speed);
    // The next speed in the order Normal, Fast, Instant, Normal.
    static Speed Next(Speed speed);

    // `seconds` of the Normal speed at the current speed.
    static float Scaled(float seconds) { return seconds * Factor(Current()); }
    static constexpr float Factor(Speed speed) {
        return speed == Speed::Normal ? 1.0f : speed == Speed::Fast ? 0.5f : 0.0f;
    }

    // "Normal", "Fast", "Instant".
    static std::string_view Name(Speed speed);
    static std::optional<Speed> FromName(std::string_view name);
};

}  // namespace match
