#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "app/Script.hpp"

namespace app {

// What a script drives: the running game.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs frames of 1/60 s of the game's clock until `seconds` have passed; false when the game was closed.
    virtual bool RunFor(double seconds) = 0;
    // A press and release on the node at the path through the pointer dispatch; false and *why when it cannot.
    virtual bool Tap(const std::string& path, std::string* why) = 0;
    virtual bool ForceNextRoll(int face) = 0;
    // A key press, then one frame for it to be handled; false when the game stopped.
    virtual bool Key(const std::string& name) = 0;
    // Text typed into the field being edited, then one frame; false and *why when no field is being edited.
    virtual bool Type(const std::string& text, std::string* why) = 0;
    // Runs frames until the game waits for a player (a die to roll, a piece to pick, no match running), at
    // most `maxSeconds`; false and *why when it did not.
    virtual bool Settle(double maxSeconds, std::string* why) = 0;
    virtual bool Screenshot(const std::filesystem::path& file) = 0;
    virtual std::string DumpLine() = 0;  // one line of JSON
    // Headless frames last `seconds` from now on; a window keeps following the wall clock.
    virtual void SetFrameStep(double seconds) = 0;
    // The game has stopped (closed, or its frame limit reached): the rest of the script is skipped.
    virtual bool Stopped() const = 0;
    // Looks for a request to quit (SIGTERM, SIGINT, the window closed) without running a frame, so that lines
    // which draw nothing still let the game be stopped. True once one came.
    virtual bool QuitPending() { return Stopped(); }
};

class ScriptRunner {
public:
    static constexpr double SettleLimit = 120;  // seconds of game time
    struct Result {
        bool ok = true;
        bool closed = false;  // the game was closed before the script ended
        int line = 0;         // the line that stopped it
        std::string error;
    };
    // Runs every command in order; dumps go to `out`, one line each. Stops at the first command that fails.
    static Result Run(const Script& script, ScriptHost& host, std::ostream& out);
};

}  // namespace app
