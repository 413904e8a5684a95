#pragma once

#include <cstdint>
#include <string>

#include "match/sim/MatchRunner.hpp"

namespace app {

// The figures of a simulator run as a table for people, and as JSON or CSV for programs.
class SimReport {
public:
    struct Run {
        match::sim::RunConfig config;
        match::sim::Tally tally;
        double seconds = 0;
        bool stopped = false;  // interrupted before every match was played
    };

    // A 95 % Wilson score interval for `wins` out of `n`.
    struct Interval {
        double low = 0, high = 0;
    };
    static Interval Wilson(uint64_t wins, uint64_t n);

    static std::string Table(const Run& run);
    static std::string Json(const Run& run);
    static std::string Csv(const Run& run);
    // How the first seat of each match is chosen, for the output.
    static constexpr const char* Balance =
        "each match's first seat is drawn uniformly at random, as at the table, so no seat is favoured by "
        "its position";
};

}  // namespace app
