#pragma once

namespace match {

// The match's own switches, stored as "AutoMove" and "ColorBlindMarks" ("True"/"False"). Absent, "AutoMove" is
// on and "ColorBlindMarks" off.
class GameSettings {
public:
    static constexpr const char* AutoMoveKey = "AutoMove";
    static constexpr const char* ColorBlindKey = "ColorBlindMarks";

    // A roll whose moves all give the same board (one piece that may move, or several on one step) moves without
    // a tap.
    static bool AutoMove();
    static void SetAutoMove(bool on);
    // A shape per colour on pieces, yards, home columns and panels, so seats differ without their colours.
    static bool ColorBlind();
    static void SetColorBlind(bool on);
};

}  // namespace match
