#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace app {

class App;

// One soak run of the game: random taps at random moments on whatever answers taps (the die while it rolls,
// pieces, buttons, pop-ups), until a match has ended. Every command goes to the script as it is played, so that
// `ludo --headless --seed N --script FILE` plays the same run again; the board's invariants are checked after
// every command.
class SoakMatch {
public:
    struct Limits {
        double step = 0.25;      // seconds of game clock a frame
        int maxCommands = 6000; // a run that has not ended a match by then stops unfinished
        int tapsAfterEnd = 12;   // random taps on the result and what follows
    };
    struct Result {
        bool finished = false;  // a match reached its end
        int commands = 0;
        std::string problem;  // a broken invariant or a game that stopped; empty when all held
    };
    static Result Play(App& app, uint64_t seed, const Limits& limits, std::ostream& script);
};

}  // namespace app
