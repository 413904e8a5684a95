// What the hint and the in-game review cost: the hint with the page's budget (thought out within a frame there),
// and one slice of the review as the page and headless runs play it each frame, on a whole recorded match.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/players/MoveHint.hpp"
#include "match/players/NormalPolicy.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/sim/MatchReview.hpp"
#include "match/sim/ReviewJob.hpp"

namespace {

using match::model::MatchModel;
using match::model::MatchState;
using match::model::RandomStream;
using match::model::RuleSet;
using match::sim::MatchReview;

// Positions with a choice from matches of normal computers.
std::vector<MatchState> Choices(int seats) {
    std::vector<MatchState> out;
    const RuleSet rules;
    const std::vector<int32_t> colors = seats == 2 ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{0, 1, 2, 3};
    for (uint64_t m = 0; m < 20; ++m) {
        // The streams come from fixed numbers (99 with the match's index, or the index alone), so
        // the pool stays the same from run to run and timings can be compared.
        MatchState s = MatchModel::Start(*match::model::Seats::Of(colors), rules, RandomStream::Derive(99, m));
        RandomStream ties{m, 0};
        while (!s.Over()) {
            // Zero pips means a roll is due. If the roll leaves pips at 0, the loop simply rolls
            // again, with Over tested in between.
            if (s.pips == 0) {
                s = MatchModel::Roll(s, rules).state;
                continue;
            }
            const auto moves = MatchModel::LegalMoves(s, rules);
            // Copied before Advance moves s on, so the kept position still has its roll unplayed.
            // With fewer than two moves there is no choice to time, and the match just goes on.
            if (moves.Size() >= 2) out.push_back(s);
            if (!MatchModel::Advance(s, rules, match::players::NormalPolicy::Best(s, rules, moves, ties))) break;
        }
    }
    return out;
}

// ms comes by value, so sorting leaves the caller's order alone. It must hold at least one sample,
// as the indexes and back() need an element.
void Percentiles(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    // 200 samples give index 198, one below the worst; with 100 or fewer the index is the last
    // one, so p99 equals the worst.
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
}

void HintPageBudget(benchmark::State& state, int seats) {
    const std::vector<MatchState> pool = Choices(seats);
    const RuleSet rules;
    std::vector<double> ms;
    // Timed by hand, once per position, so the percentiles cover the whole pool however few
    // iterations the library chooses for the loop below.
    for (const MatchState& s : pool) {
        const auto t0 = std::chrono::steady_clock::now();
        // Seeding from the position's die counter gives a position the same stream here and in the
        // loop below.
        benchmark::DoNotOptimize(match::players::MoveHint::For(s, rules, RandomStream{s.die.counter, 0},
                                                               match::players::ExpertPolicy::Page));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    size_t i = 0;
    for (auto _ : state) {
        const MatchState& s = pool[i++ % pool.size()];
        benchmark::DoNotOptimize(match::players::MoveHint::For(s, rules, RandomStream{s.die.counter, 0},
                                                               match::players::ExpertPolicy::Page));
    }
    Percentiles(state, ms);
}

// The positions of a whole match of four normal computers.
std::vector<MatchReview::Position> MatchPositions(RuleSet& rules) {
    match::MatchRecord head;
    for (int32_t c : {0, 1, 2, 3}) head.seats.push_back({c, true, "normal", "Seat " + std::to_string(c)});
    head.seed = 12;
    std::string error;
    auto j = match::MatchJournal::Begin(head, error);
    RandomStream ties{12, 0};
    while (j && !j->State().Over()) {
        const auto rolled = j->Roll();
        // No legal move means nothing to play, and the loop rolls again. The choice is made on the
        // state the roll returned.
        if (!rolled.outcome.moves.Empty())
            (void)j->Play(match::players::NormalPolicy::Best(rolled.state, j->Rules(), rolled.outcome.moves, ties));
    }
    auto positions = MatchReview::Positions(j->Record(), rules, error);
    return positions ? *positions : std::vector<MatchReview::Position>{};
}

void ReviewSlice(benchmark::State& state) {
    RuleSet rules;
    const auto positions = MatchPositions(rules);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        // The loop below slices a job until it is done, so each iteration needs a new one;
        // building it is kept out of the measured time.
        match::sim::ReviewJob job(positions, rules, MatchReview::DefaultRollouts);
        state.ResumeTiming();
        while (true) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool done = job.Slice(50);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (done) break;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["slices"] = static_cast<double>(ms.size()) / static_cast<double>(state.iterations());
    Percentiles(state, ms);
}

// The page's slices: as many rollouts as fit in 4 ms.
void ReviewTimedSlice(benchmark::State& state) {
    RuleSet rules;
    const auto positions = MatchPositions(rules);
    std::vector<double> ms;
    for (auto _ : state) {
        match::sim::ReviewJob job(positions, rules, 200);
        while (true) {
            const auto t0 = std::chrono::steady_clock::now();
            // The count is set as high as 1,048,576 so that the 4 ms limit, not the count, is what
            // should end a slice.
            const bool done = job.Slice(1 << 20, 4.0);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (done) break;
        }
    }
    state.counters["slices"] = static_cast<double>(ms.size()) / static_cast<double>(state.iterations());
    Percentiles(state, ms);
}

void ReviewThreads(benchmark::State& state) {
    RuleSet rules;
    const auto positions = MatchPositions(rules);
    for (auto _ : state) {
        match::sim::ReviewJob job(positions, rules, MatchReview::DefaultRollouts);
        // The review runs on the job's threads (1 or 4, from Arg). This thread only polls, so it
        // may notice the end a millisecond or so late.
        job.Start(static_cast<unsigned>(state.range(0)));
        while (!job.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["positions"] = static_cast<double>(positions.size());
}

}  // namespace

BENCHMARK_CAPTURE(HintPageBudget, hint_page_4_seats, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HintPageBudget, hint_page_2_seats, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ReviewSlice)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReviewTimedSlice)->Unit(benchmark::kMillisecond)->Iterations(1);
// Wall time is needed because the calling thread mostly sleeps, and its own CPU time would leave
// out the job's threads.
BENCHMARK(ReviewThreads)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
