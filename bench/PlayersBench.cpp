// Thinking time of the computer levels, on the decisions of real matches: every position where the seat to
// play had a real choice (two or more legal moves), taken from matches of four normal computers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/model/PolicyRegistry.hpp"

namespace {

using match::model::MatchModel;
using match::model::MatchState;
using match::model::RandomStream;
using match::model::RuleSet;

// Gathers positions by playing out seeded matches, then measures how long a chosen policy takes to
// pick a move in them. The pool for a seat count is filled on first use and kept for the whole
// process, so levels measured with the same seat count face the same positions. Legal moves are
// stored beside each state, which keeps generating them out of the measured time.
struct Decision {
    MatchState state;
    match::model::MoveList moves;
};

// The seat count indexes an array of five, so it must lie between 0 and 4. The returned reference
// stays valid because the pools are static.
const std::vector<Decision>& Decisions(int seats) {
    static std::vector<Decision> pools[5];
    std::vector<Decision>& pool = pools[seats];
    if (!pool.empty()) return pool;
    const RuleSet rules;
    auto normal = match::model::PolicyRegistry::Make("normal");
    std::vector<int32_t> colors = seats == 2 ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{0, 1, 2, 3};
    for (uint64_t m = 0; m < 40; ++m) {
        // Both seeds depend only on fixed numbers and the match index, so the matches do not vary
        // with the clock or with the policy being measured.
        MatchState s = MatchModel::Start(*match::model::Seats::Of(colors), rules, RandomStream::Derive(2024, m));
        RandomStream ties{m, 0};
        while (!s.Over()) {
            // Zero pips means a roll is due. A roll that leaves them at zero simply comes round
            // again here.
            if (s.pips == 0) {
                s = MatchModel::Roll(s, rules).state;
                continue;
            }
            const auto moves = MatchModel::LegalMoves(s, rules);
            // Forced moves are played but not kept. The state is copied in before Advance changes
            // it.
            if (moves.Size() >= 2) pool.push_back({s, moves});
            if (!MatchModel::Advance(s, rules, normal->Choose(s, rules, moves, ties))) break;
        }
    }
    return pool;
}

void Think(benchmark::State& state, const char* policy, int seats) {
    const auto& pool = Decisions(seats);
    auto p = match::model::PolicyRegistry::Make(policy);
    const RuleSet rules;
    RandomStream random{7, 0};
    // The spread over the pool, one timing a decision: the figures a player would notice.
    std::vector<double> ms;
    // This pass runs outside the benchmark loop, so it adds nothing to the reported time, but it
    // repeats each time the library calls the function again to settle its iteration count.
    for (const Decision& d : pool) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(p->Choose(d.state, rules, d.moves, random));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    size_t i = 0;
    for (auto _ : state) {
        // Wraps round the pool; a run of 10 iterations covers only the first 10 decisions, while
        // the counters below cover them all.
        const Decision& d = pool[i++ % pool.size()];
        benchmark::DoNotOptimize(p->Choose(d.state, rules, d.moves, random));
    }
    state.counters["decisions"] = static_cast<double>(pool.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 1000 sorted timings this reads index 990, and the median index 500.
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
}

}  // namespace

BENCHMARK_CAPTURE(Think, easy_4_seats, "easy", 4);
BENCHMARK_CAPTURE(Think, normal_4_seats, "normal", 4);
BENCHMARK_CAPTURE(Think, normal_2_seats, "normal", 2);
// The slower levels report their time in milliseconds instead of the default nanoseconds; the
// counters are in milliseconds for every level.
BENCHMARK_CAPTURE(Think, hard_4_seats, "hard", 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Think, hard_2_seats, "hard", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Think, expert_4_seats, "expert", 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Think, expert_2_seats, "expert", 2)->Unit(benchmark::kMillisecond);
