#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace load {

// What one load process measured; the processes' figures add up.
struct LoadStats {
    static constexpr size_t Buckets = 256;  // eight a doubling of microseconds, up to about 2^32 us
    std::array<uint64_t, Buckets> latency{};
    uint64_t intents = 0, outcomes = 0, roomsMade = 0, matches = 0, errors = 0;
    uint64_t connected = 0, failedConnects = 0, peakConnections = 0;
    double seconds = 0;      // of play, after every connection was made
    double makeSeconds = 0;  // making the rooms
    double connectSeconds = 0;

    static size_t BucketOf(double us) {
        if (us < 1) return 0;
        const auto b = static_cast<size_t>(std::log2(us) * 8) + 1;
        return b < Buckets ? b : Buckets - 1;
    }
    static double BucketUpper(size_t b) { return b == 0 ? 1 : std::exp2(static_cast<double>(b) / 8); }
    void Add(double us) { ++latency[BucketOf(us)]; }
    double Percentile(double p) const {
        uint64_t total = 0;
        for (uint64_t n : latency) total += n;
        if (total == 0) return 0;
        const auto want = static_cast<uint64_t>(std::ceil(p * static_cast<double>(total)));
        uint64_t seen = 0;
        for (size_t b = 0; b < Buckets; ++b)
            if ((seen += latency[b]) >= want) return BucketUpper(b);
        return BucketUpper(Buckets - 1);
    }
    void Merge(const LoadStats& o);
    std::string ToLine() const;
    static bool FromLine(const std::string& line, LoadStats& out);
};

}  // namespace load
