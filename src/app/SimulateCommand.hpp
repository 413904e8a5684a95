#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "match/sim/MatchRunner.hpp"

namespace app {

// `ludo simulate`: matches on the rules model alone (no window, scene or sound), figures per seat.
class SimulateCommand {
public:
    struct Options {
        match::sim::RunConfig run;
        std::filesystem::path json, csv;  // at most one is set
        bool help = false;
    };
    struct Parsed {
        std::optional<Options> options;  // empty: a bad argument, see error
        std::string error;
    };

    // The arguments after "simulate". Every value is checked, the output file's folder included, before
    // anything runs or is written.
    static Parsed Parse(const std::vector<std::string>& args, unsigned cores);
    static std::string Usage();
    // The default thread count: the cores in this process's CPU affinity.
    static unsigned UsableCores();

    // Runs the matches and prints the table; writes the JSON or CSV file. Ctrl-C stops it early with the table
    // of the matches finished. `terminal`: stdout is a terminal, which gets a progress bar.
    static int Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

    // Parse and Run, with the process's terminal and cores: the exit status (2 for a bad argument).
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace app
