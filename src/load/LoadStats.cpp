/*
 * Merges the figures of several load processes and carries them between processes as one line of
 * text.
 */
#include "load/LoadStats.hpp"

#include <algorithm>
#include <sstream>

namespace load {

void LoadStats::Merge(const LoadStats& o) {
    for (size_t b = 0; b < Buckets; ++b) latency[b] += o.latency[b];
    intents += o.intents;
    outcomes += o.outcomes;
    roomsMade += o.roomsMade;
    matches += o.matches;
    errors += o.errors;
    connected += o.connected;
    failedConnects += o.failedConnects;
    // Peaks may fall at different moments, so this sum is an upper bound; the durations below take
    // the longest instead, since processes run side by side.
    peakConnections += o.peakConnections;
    seconds = std::max(seconds, o.seconds);
    makeSeconds = std::max(makeSeconds, o.makeSeconds);
    connectSeconds = std::max(connectSeconds, o.connectSeconds);
}

std::string LoadStats::ToLine() const {
    std::ostringstream o;
    // FromLine reads these back by position, so both orders must change together.
    o << intents << ' ' << outcomes << ' ' << roomsMade << ' ' << matches << ' ' << errors << ' ' << connected << ' '
      << failedConnects << ' ' << peakConnections << ' ' << seconds << ' ' << makeSeconds << ' ' << connectSeconds;
    for (uint64_t n : latency) o << ' ' << n;
    return o.str();
}

// False when a figure is missing or unreadable; `out` may then be partly filled.
bool LoadStats::FromLine(const std::string& line, LoadStats& out) {
    std::istringstream in(line);
    in >> out.intents >> out.outcomes >> out.roomsMade >> out.matches >> out.errors >> out.connected >>
        out.failedConnects >> out.peakConnections >> out.seconds >> out.makeSeconds >> out.connectSeconds;
    for (uint64_t& n : out.latency) in >> n;
    return static_cast<bool>(in);
}

}  // namespace load
