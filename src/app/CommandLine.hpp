#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "match/setup/Table.hpp"

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::optional<uint64_t> frames;  // stop after this many frames
    std::optional<uint64_t> seed;    // fixes the draws
    std::filesystem::path dataDir;   // empty: found by AppPaths
    std::filesystem::path assets;
    std::filesystem::path screenshot;  // written after the last frame
    std::filesystem::path script;
    std::filesystem::path replay;  // a match record to play back
    std::optional<match::Table> table;  // who sits, for this run only
    std::string server;                 // the room server's WebSocket address (ws:// or wss://); empty: the setting's
    bool checkDrawing = false;  // compare every frame's kept display list with a whole one (soaks; not a flag)
};

// The command line of `ludo`.
class CommandLine {
public:
    struct Result {
        std::optional<Options> options;  // empty: a bad argument, see error
        std::string error;
    };
    static Result Parse(const std::vector<std::string>& args);  // without the program name
    static Result Parse(int argc, const char* const* argv);
    static std::string Usage();
    // Every option the parser takes, by its long name ("--windowed", ...), as the parser itself lists them.
    static std::vector<std::string> OptionNames();
    static constexpr int MaxSide = 16384;
};

}  // namespace app
