#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// `ludo_soak`: many soak runs of the whole game, each in a child process of its own (a crash or a sanitizer's
// abort ends one run, not the soak), a few at a time. A run fails when it breaks an invariant, exits with an
// error, or writes a line with "error" or "warning" on stderr; its seed and script are kept for a replay.
class Soak {
public:
    struct Options {
        uint64_t matches = 1000;
        uint64_t firstSeed = 1;
        unsigned jobs = 0;  // 0: the cores, at most 4
        double step = 0.25;
        std::filesystem::path out;  // scripts of failed runs; empty: a folder in the temp directory
        std::filesystem::path assets;
        bool keep = false;  // keep every run's script, not only those that failed
    };
    struct Parsed {
        std::optional<Options> options;
        std::string error;
        bool help = false;
    };
    static Parsed Parse(const std::vector<std::string>& args);
    static std::string Usage();

    // A stderr line that fails the run.
    static bool Flagged(std::string_view line);

    // Runs them all; 0 when every run held, 1 otherwise.
    static int Run(const Options& options);
};

}  // namespace app
