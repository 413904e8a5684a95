#pragma once

#include <optional>
#include <string_view>

namespace match {

// How fast the match animates, stored as "AnimSpeed". Everything that waits or moves on the board scales its
// time through Scaled, so Normal keeps every timing as it is, Fast halves them and Instant makes them zero
// (moves jump, the die shows its face at once). A computer's turn goes quicker than a person's at the same
// speed (at Normal as quick as a person's at Fast), and a person may skip the computers' turns up to their own.
class GameSpeed {
public:
    enum class Speed { Normal, Fast, Instant };

    static constexpr const char* PrefKey = "AnimSpeed";

    // The stored speed; Normal when absent or unreadable (a warning names the key once per bad value).
    static Speed Current();
    static void Set(Speed speed);
    // The next speed in the order Normal, Fast, Instant, Normal.
    static Speed Next(Speed speed);

    // `seconds` of the Normal speed at the current speed, for the turn being played.
    static float Scaled(float seconds) { return seconds * Factor(Current(), computerTurn_, skipping_); }
    static constexpr float Factor(Speed speed) {
        return speed == Speed::Normal ? 1.0f : speed == Speed::Fast ? 0.5f : 0.0f;
    }
    static constexpr float Factor(Speed speed, bool computerTurn, bool skipping) {
        if (!computerTurn) return Factor(speed);
        if (skipping) return 0.0f;
        return speed == Speed::Normal ? 0.5f : speed == Speed::Fast ? 0.3f : 0.0f;
    }

    // The board says whose turn it is: a computer's turn takes its own pace.
    static void SetComputerTurn(bool on) { computerTurn_ = on; }
    static bool ComputerTurn() { return computerTurn_; }
    // The computers' turns play at once until a person's turn begins (which switches it off).
    static void SetSkipping(bool on) { skipping_ = on; }
    static bool Skipping() { return skipping_; }

    // "Normal", "Fast", "Instant".
    static std::string_view Name(Speed speed);
    static std::optional<Speed> FromName(std::string_view name);

private:
    static inline bool computerTurn_ = false;
    static inline bool skipping_ = false;
};

}  // namespace match
