/*
 * Plays large batches of computer matches and adds up their figures per seat. Run checks the
 * settings with Problem, then lets its threads draw blocks of match numbers from a shared counter
 * and play them with PlayMatch, each thread into a tally of its own. The tallies are summed after
 * all threads have joined. PlayMatch takes its randomness from the run's seed and the match
 * number, so it does not matter which thread plays which match; with recording on, it also hands
 * its move log to WriteRecord.
 */
#include "match/sim/MatchRunner.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/data/AtomicFile.hpp"
#include "match/model/MatchModel.hpp"
#include "match/model/PolicyRegistry.hpp"
#include "match/record/MatchJournal.hpp"

namespace match::sim {
namespace {

// Seat s uses salt 1 + s, so seats 0 to 3 get 1 to 4 and none shares the die's 0.
constexpr uint64_t DieSalt = 0, SeatSalt = 1;
constexpr uint64_t Chunk = 64;  // matches a thread takes at a time
// Set bits of a nibble: a seat's captured pieces (a portable popcount, which would otherwise be a call here).
constexpr uint8_t Bits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

}  // namespace

// Plain sums, so the order in which tallies are added does not matter. A new figure in Tally or
// SeatTally has to be added here too, or it is lost when the threads' results are joined.
void Tally::Add(const Tally& o) {
    matches += o.matches;
    unfinished += o.unfinished;
    recordsFailed += o.recordsFailed;
    for (size_t s = 0; s < seats.size(); ++s) {
        seats[s].wins += o.seats[s].wins;
        seats[s].moves += o.seats[s].moves;
        seats[s].capturesMade += o.seats[s].capturesMade;
        seats[s].capturesSuffered += o.seats[s].capturesSuffered;
        seats[s].sixes += o.seats[s].sixes;
    }
}

uint64_t MatchRunner::DieSeed(uint64_t seed, uint64_t k) {
    return model::RandomStream::Derive(seed, k, DieSalt);
}

uint64_t MatchRunner::SeatSeed(uint64_t seed, uint64_t k, int32_t seat) {
    return model::RandomStream::Derive(seed, k, SeatSalt + static_cast<uint64_t>(seat));
}

bool MatchRunner::WriteRecord(const RunConfig& config, uint64_t k, const model::MatchState& end,
                              std::vector<MatchRecord::Move> moves) {
    MatchRecord r;
    for (int32_t seat = 0; seat < config.seats.count; ++seat)
        r.seats.push_back(
            {config.seats.colors[static_cast<size_t>(seat)], true, config.players[static_cast<size_t>(seat)], ""});
    for (model::RuleOption o : model::RuleSet::All())
        if (config.rules.Has(o)) r.rules.emplace_back(model::RuleSet::Name(o));
    // The die's seed goes into the record, and PlayMatch logs its moves as not forced, so a replay
    // can draw the same faces again. The digest of the final state gives it something to compare
    // with.
    r.seed = DieSeed(config.seed, k);
    r.moves = std::move(moves);
    r.finished = end.Over();
    r.digest = MatchJournal::Digest(end);
    // The file is named after the match number alone.
    std::string error;
    return engine::AtomicFile::Write(config.records / ("match-" + std::to_string(k + 1) + ".json"),
                                     MatchRecord::Serialize(r), error);
}

void MatchRunner::PlayMatch(const RunConfig& config, std::span<model::Policy* const> policies, uint64_t k,
                            Tally& tally) {
    using model::MatchModel;
    const model::RuleSet& rules = config.rules;
    model::MatchState s = MatchModel::Start(config.seats, rules, DieSeed(config.seed, k));
    std::array<model::RandomStream, model::Seats::Max> choice{};
    for (int32_t seat = 0; seat < config.seats.count; ++seat)
        choice[static_cast<size_t>(seat)] = {SeatSeed(config.seed, k, seat), 0};
    model::RollOutcome rolled;
    uint64_t turns = 0;
    const bool recording = !config.records.empty();
    std::vector<MatchRecord::Move> log;
    // Each pass through the loop is one roll, so a seat that rolls again uses up another of the
    // TurnLimit turns.
    while (!s.Over() && turns++ < TurnLimit) {
        MatchModel::RollInPlace(s, rules, rolled);
        // The seat is taken from the roll's outcome, which names who rolled even when the roll was
        // passed.
        SeatTally& mine = tally.seats[rolled.seat];
        // Counted before the check for a pass, so a six that could not be played is included.
        mine.sixes += rolled.pips == 6;
        if (rolled.passed != model::PassReason::None) {
            if (recording) log.push_back({rolled.pips, MatchRecord::Passed, false});
            continue;
        }
        const model::MoveList& moves = rolled.moves;
        const int32_t seat = rolled.seat;
        int32_t piece = moves[0];
        // With a single legal move the policy is not asked, and nothing is drawn from the seat's
        // choice stream.
        if (moves.count > 1) {
            piece = policies[static_cast<size_t>(seat)]->Choose(s, rules, moves, choice[static_cast<size_t>(seat)]);
            if (!moves.Contains(piece)) piece = moves[0];  // a policy's mistake costs it the choice
        }
        uint32_t captured = 0;
        // A refused move ends the match here without a winner, so it counts as unfinished.
        if (!MatchModel::Advance(s, rules, piece, &captured)) break;
        if (recording) log.push_back({rolled.pips, piece, false});
        ++mine.moves;
        if (captured == 0) continue;
        for (int32_t o = 0; o < config.seats.count; ++o) {
            // The mask holds one group of bits per seat. With four pieces each, captured = 0x30
            // shifts to 3 for seat 1, and Bits[3] is 2: seat 1 suffers two captures and the mover
            // is credited with two.
            const uint32_t n = Bits[(captured >> (o * model::MatchState::PiecesPerSeat)) & 0xFu];
            tally.seats[static_cast<size_t>(o)].capturesSuffered += n;
            mine.capturesMade += n;
        }
    }
    // An unfinished match is recorded as well, with finished set to false. A failed write is only
    // counted and does not stop the run.
    if (recording && !WriteRecord(config, k, s, log)) ++tally.recordsFailed;
    ++tally.matches;
    if (s.Over())
        ++tally.seats[static_cast<size_t>(s.winner)].wins;
    else
        ++tally.unfinished;
}

// Returns the first problem found. The seat count is checked first, because the players are then
// compared with it.
std::string MatchRunner::Problem(const RunConfig& config) {
    if (config.seats.count < 2 || config.seats.count > model::Seats::Max) return "the seat count is not 2 to 4";
    if (config.players.size() != config.seats.count) return "there is not one player per seat";
    for (const std::string& name : config.players)
        if (!model::PolicyRegistry::Find(name)) return "no policy is called '" + name + "'";
    if (config.matches == 0) return "no matches to play";
    return "";
}

Tally MatchRunner::Run(const RunConfig& config, const std::atomic<bool>& stop,
                       const std::function<void(uint64_t)>& progress) {
    if (!Problem(config).empty()) return {};
    const unsigned threads = config.threads == 0 ? 1 : config.threads;
    std::atomic<uint64_t> next{0}, done{0};
    std::vector<Tally> tallies(threads);
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = threads;
    auto work = [&](unsigned t) {
        // Each thread makes its own policies, so no policy object made here is used by two
        // threads. The owned list must live as long as the plain pointers beside it.
        std::vector<std::unique_ptr<model::Policy>> owned;
        std::vector<model::Policy*> policies;
        for (const std::string& name : config.players) {
            owned.push_back(model::PolicyRegistry::Make(name));
            policies.push_back(owned.back().get());
        }
        // Counted on this thread's own stack, not in the shared vector: neighbouring tallies share cache lines,
        // and writing them after every match kept the threads waiting on each other.
        Tally mine;
        for (;;) {
            // With 100 matches the blocks are 0 to 63 and 64 to 99; the next draw gives 128 and
            // ends the thread. The counter running past the total does no harm.
            const uint64_t first = next.fetch_add(Chunk);
            if (first >= config.matches) break;
            const uint64_t last = std::min(config.matches, first + Chunk);
            uint64_t k = first;
            for (; k < last && !stop.load(std::memory_order_relaxed); ++k) PlayMatch(config, policies, k, mine);
            // Adds only the matches really played, since a stop may cut the block short; k < last
            // then tells the thread to leave.
            done.fetch_add(k - first);
            if (k < last) break;
        }
        // Each thread writes only its own slot, and the slots are read after the joins, so no lock
        // is needed for them. The lock below guards running, which the waiting thread tests.
        tallies[t] = mine;
        std::lock_guard lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
    // Without a progress function the calling thread is worker 0 itself, so one thread fewer is
    // started. With one, worker 0 gets its own thread and the caller is free to report.
    if (!progress) {
        work(0);
    } else {
        pool.emplace_back(work, 0);
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) {
            // The lock is released during the callback, so a slow one does not hold up workers
            // that want to report their end.
            lock.unlock();
            progress(done.load());
            lock.lock();
        }
    }
    for (auto& t : pool) t.join();
    Tally total;
    for (const Tally& t : tallies) total.Add(t);
    if (progress) progress(total.matches);
    return total;
}

}  // namespace match::sim
