#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "match/model/MatchState.hpp"
#include "match/model/Policy.hpp"
#include "match/model/RuleSet.hpp"
#include "match/record/MatchRecord.hpp"

namespace match::sim {

// One seat's figures over the matches played.
struct SeatTally {
    uint64_t wins = 0;
    uint64_t moves = 0;
    uint64_t capturesMade = 0;
    uint64_t capturesSuffered = 0;
    uint64_t sixes = 0;
    bool operator==(const SeatTally&) const = default;
};

struct Tally {
    uint64_t matches = 0;
    uint64_t unfinished = 0;     // stopped at the turn limit without a winner
    uint64_t recordsFailed = 0;  // records that could not be written
    std::array<SeatTally, model::Seats::Max> seats{};
    void Add(const Tally& o);
    bool operator==(const Tally&) const = default;
};

struct RunConfig {
    uint64_t matches = 10000;
    model::Seats seats;
    std::vector<std::string> players;  // a policy name per seat
    model::RuleSet rules;
    uint64_t seed = 1;
    unsigned threads = 1;
    // When set, each match's record is written there as "match-<k + 1>.json", to be watched with --replay.
    std::filesystem::path records;
};

// Plays matches on the model alone. Match k's draws (the die and every seat's choices) depend only on
// (seed, k), so a run's figures are the same for every thread count.
class MatchRunner {
public:
    // A match longer than this many turns is given up as unfinished (a policy that never moves on).
    static constexpr uint64_t TurnLimit = 100000;

    // What is wrong with a run's settings ("" when nothing): seats, one known policy per seat, matches >= 1.
    static std::string Problem(const RunConfig& config);

    // The die's seed of match k and the choice stream of seat s in it.
    static uint64_t DieSeed(uint64_t seed, uint64_t k);
    static uint64_t SeatSeed(uint64_t seed, uint64_t k, int32_t seat);

    // Plays match k with one policy per seat and adds its figures to `tally`.
    static void PlayMatch(const RunConfig& config, std::span<model::Policy* const> policies, uint64_t k, Tally& tally);
    // The record of match k, ended in `end` after `moves`, into `config.records`; false when it cannot be written.
    static bool WriteRecord(const RunConfig& config, uint64_t k, const model::MatchState& end,
                            std::vector<MatchRecord::Move> moves);

    // Every match of the run (nothing for settings with a problem) over `config.threads` threads; `stop` ends it early
    // after the matches in play (the tally then holds the finished ones). `progress` is called on the calling thread
    // now and then with the matches finished so far.
    static Tally Run(const RunConfig& config, const std::atomic<bool>& stop,
                     const std::function<void(uint64_t done)>& progress = {});
};

}  // namespace match::sim
