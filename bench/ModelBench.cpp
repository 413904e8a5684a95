// The match model alone, as the simulator and computer seats use it: whole random four-seat matches on one
// core, the cost of one move (legal moves plus apply) on positions from running matches, and matches a second
// over several threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/model/RandomPolicy.hpp"
#include "match/sim/MatchRunner.hpp"

namespace {

using namespace match::model;

match::sim::RunConfig FourRandom(uint64_t matches, unsigned threads) {
    match::sim::RunConfig c;
    c.matches = matches;
    c.players.assign(4, "random");
    c.threads = threads;
    return c;
}

void RandomMatchesOneCore(benchmark::State& state) {
    const auto config = FourRandom(1, 1);
    RandomPolicy policy;
    Policy* const policies[4] = {&policy, &policy, &policy, &policy};
    match::sim::Tally tally;
    uint64_t k = 0;
    for (auto _ : state) match::sim::MatchRunner::PlayMatch(config, policies, k++, tally);
    benchmark::DoNotOptimize(tally);
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(k), benchmark::Counter::kIsRate);
    state.counters["moves/match"] =
        static_cast<double>(tally.seats[0].moves + tally.seats[1].moves + tally.seats[2].moves + tally.seats[3].moves) /
        static_cast<double>(std::max<uint64_t>(k, 1));
}
BENCHMARK(RandomMatchesOneCore)->Unit(benchmark::kMicrosecond);

// Positions with a roll waiting, taken from random matches as they are played, each with the move played.
struct Position {
    MatchState state;
    uint32_t choice;  // index into the legal moves
};
std::vector<Position> WaitingPositions(size_t count) {
    std::vector<Position> out;
    RandomPolicy policy;
    RandomStream choice{5, 0};
    MatchState s = MatchModel::Start(Seats{}, {}, 11);
    while (out.size() < count) {
        if (s.Over()) s = MatchModel::Start(Seats{}, {}, choice.Next());
        const auto rolled = MatchModel::Roll(s, {});
        s = rolled.state;
        if (rolled.outcome.moves.Empty()) continue;
        const int32_t piece = policy.Choose(s, {}, rolled.outcome.moves, choice);
        uint32_t index = 0;
        while (rolled.outcome.moves[index] != piece) ++index;
        out.push_back({s, index});
        s = MatchModel::Apply(s, {}, piece)->state;
    }
    return out;
}

void OneMove(benchmark::State& state) {
    const std::vector<Position> positions = WaitingPositions(4096);
    const RuleSet rules;
    size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i++ & 4095];
        MatchState s = p.state;
        const MoveList moves = MatchModel::LegalMoves(s, rules);
        const bool moved = MatchModel::Advance(s, rules, moves[p.choice]);
        benchmark::DoNotOptimize(moved);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(OneMove)->Repetitions(9)->ReportAggregatesOnly(true);

// The move with its whole outcome, as the board asks for it.
void OneMoveWithOutcome(benchmark::State& state) {
    const std::vector<Position> positions = WaitingPositions(4096);
    const RuleSet rules;
    size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i++ & 4095];
        const MoveList moves = MatchModel::LegalMoves(p.state, rules);
        auto applied = MatchModel::Apply(p.state, rules, moves[p.choice]);
        benchmark::DoNotOptimize(applied);
    }
}
BENCHMARK(OneMoveWithOutcome)->Repetitions(5)->ReportAggregatesOnly(true);

void MatchesOverThreads(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    const uint64_t perRun = 20000ull * threads;
    const std::atomic<bool> stop{false};
    uint64_t matches = 0;
    for (auto _ : state) {
        const auto tally = match::sim::MatchRunner::Run(FourRandom(perRun, threads), stop);
        matches += tally.matches;
        benchmark::DoNotOptimize(tally);
    }
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
}
BENCHMARK(MatchesOverThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
