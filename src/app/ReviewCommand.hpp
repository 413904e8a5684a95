#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// `ludo review RECORD`: each seat's chance to win after every turn of a recorded match, the three turns that
// changed the chances most, and optionally the chart as a PNG and the figures as CSV.
class ReviewCommand {
public:
    struct Options {
        std::filesystem::path record, png, csv;
        int32_t rollouts = 0;  // per position; 0 for the default
        unsigned threads = 1;
        bool help = false;
    };
    struct Parsed {
        std::optional<Options> options;
        std::string error;
    };

    static Parsed Parse(const std::vector<std::string>& args, unsigned cores);
    static std::string Usage();
    // `terminal`: stdout is a terminal, which gets a progress bar. The exit status.
    static int Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal);
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace app
