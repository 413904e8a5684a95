// What the match record costs a player: the save after every roll and move (serialize, temporary file, flush,
// rename), and the rebuild that Continue and every undo make (read, parse, replay, check the digest), on a whole
// four-seat match of the random policy.
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "match/model/MatchModel.hpp"
#include "match/model/RandomPolicy.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/record/RecordStore.hpp"

namespace {

match::MatchJournal PlayedMatch(uint64_t seed) {
    match::MatchRecord head;
    for (int32_t c = 0; c < 4; ++c) head.seats.push_back({c, c != 0, c ? "random" : "", ""});
    head.seed = seed;
    std::string error;
    match::MatchJournal j = *match::MatchJournal::Begin(head, error);
    match::model::RandomPolicy policy;
    match::model::RandomStream choices{seed, 0};
    while (!j.State().Over()) {
        if (j.Roll().outcome.passed != match::model::PassReason::None) continue;
        const auto moves = match::model::MatchModel::LegalMoves(j.State(), j.Rules());
        (void)j.Play(policy.Choose(j.State(), j.Rules(), moves, choices));
    }
    return j;
}

std::filesystem::path ScratchFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("ludo-bench-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// One save of a match near its end (the longest record a match writes).
void BM_SaveAfterAMove(benchmark::State& state) {
    const match::MatchRecord record = PlayedMatch(7).Record();
    const auto folder = ScratchFolder();
    match::RecordStore store(folder);
    for (auto _ : state) benchmark::DoNotOptimize(store.Save(record));
    state.counters["moves"] = static_cast<double>(record.moves.size());
    state.counters["bytes"] = static_cast<double>(match::MatchRecord::Serialize(record).size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAfterAMove)->Unit(benchmark::kMicrosecond);

// Continue on the next start: the file read, parsed, replayed and checked.
void BM_RebuildOnContinue(benchmark::State& state) {
    const match::MatchRecord record = PlayedMatch(7).Record();
    const auto folder = ScratchFolder();
    const auto file = folder / "match.json";
    std::string error;
    (void)match::RecordStore(folder).Save(record);
    for (auto _ : state) {
        auto read = match::RecordStore::ReadFile(file, error);
        benchmark::DoNotOptimize(match::MatchJournal::Rebuild(*read, error));
    }
    state.counters["moves"] = static_cast<double>(record.moves.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RebuildOnContinue)->Unit(benchmark::kMicrosecond);

// One undo late in a match: the record replayed up to the person's last roll.
void BM_UndoLateInAMatch(benchmark::State& state) {
    match::MatchJournal j = PlayedMatch(7);
    match::MatchRecord open = j.Record();
    open.moves.resize(open.moves.size() * 9 / 10);  // before the end, the last roll of seat 0 still there
    open.finished = false;
    open.rolled.reset();
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        match::MatchJournal copy = *match::MatchJournal::Begin(open, error);
        for (const auto& m : open.moves) {
            copy.Roll(m.forced ? std::optional<int32_t>(m.face) : std::nullopt);
            if (m.piece >= 0) (void)copy.Play(m.piece);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(copy.Undo());
    }
}
BENCHMARK(BM_UndoLateInAMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
