/*
 * Estimates how a recorded match swung from turn to turn. Positions replays the record into one
 * state per finished turn, PlayOut plays each state to its end many times, Shares turns the wins
 * into chances, and Swings picks the largest jumps between neighbouring points. Every random
 * stream is derived from a position's index and a rollout's number, not from shared state, so the
 * work can be split over threads or slices without changing a figure.
 */
#include "match/sim/MatchReview.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "match/model/MatchModel.hpp"
#include "match/players/NormalPolicy.hpp"
#include "match/record/MatchJournal.hpp"

namespace match::sim {

using model::MatchModel;
using model::MatchState;
using model::RandomStream;

std::optional<std::vector<MatchReview::Position>> MatchReview::Positions(const MatchRecord& record,
                                                                         model::RuleSet& rules, std::string& error) {
    // The whole record is checked first, so the walk below meets only sound moves.
    if (!MatchJournal::Rebuild(record, error)) return std::nullopt;
    // This second journal starts at the beginning and is stepped move by move, because the states
    // in between are needed and not just the final one.
    std::optional<MatchJournal> j = MatchJournal::Begin(record, error);
    if (!j) return std::nullopt;
    rules = j->Rules();
    std::vector<Position> out{{j->State(), -1}};
    for (const MatchRecord::Move& m : record.moves) {
        const int32_t seat = j->State().seat;
        // A forced move supplies its recorded face; for the others the journal gets no face and
        // rolls its own die.
        j->Roll(m.forced ? std::optional<int32_t>(m.face) : std::nullopt);
        if (m.piece != MatchRecord::Passed && !j->Play(m.piece)) {
            error = "has a move the replay refuses";
            return std::nullopt;
        }
        // A turn ends when the seat to play changes or the match is over. Further rolls by the
        // same seat add no position, so one position may cover several moves, and a record that
        // stops in the middle of a turn has none for that last part.
        if (j->State().seat != seat || j->State().Over()) out.push_back({j->State(), seat});
    }
    return out;
}

void MatchReview::PlayOut(const MatchState& s, const model::RuleSet& rules, int32_t from, int32_t to, uint64_t seed,
                          std::array<uint32_t, model::Seats::Max>& wins) {
    // A finished match adds no wins; Shares gives its winner the full chance without looking at
    // them.
    if (s.Over()) return;
    model::RollOutcome rolled;
    for (int32_t r = from; r < to; ++r) {
        MatchState m = s;
        // The record's own die would play the same future every time.
        m.die = RandomStream{RandomStream::Derive(seed, static_cast<uint64_t>(r)), 0};
        // The extra 1 gives tie-breaking a stream apart from the die's, so the number of ties
        // drawn does not shift the rolls.
        RandomStream ties{RandomStream::Derive(seed, static_cast<uint64_t>(r), 1), 0};
        for (uint64_t rolls = 0; !m.Over() && rolls < RolloutTurnLimit;) {
            // Zero pips mean a roll is due. Otherwise a rolled face is still waiting to be played,
            // which may already be so in the starting state. Only rolls count towards the limit.
            if (m.pips == 0) {
                MatchModel::RollInPlace(m, rules, rolled);
                ++rolls;
                continue;
            }
            const model::MoveList moves = MatchModel::LegalMoves(m, rules);
            if (moves.Empty() || !MatchModel::Advance(m, rules, players::NormalPolicy::Best(m, rules, moves, ties)))
                break;
        }
        if (m.Over()) ++wins[static_cast<size_t>(m.winner)];
    }
}

std::array<float, model::Seats::Max> MatchReview::Shares(const MatchState& s,
                                                         const std::array<uint32_t, model::Seats::Max>& wins,
                                                         int32_t rollouts) {
    std::array<float, model::Seats::Max> chance{};
    if (s.Over()) {
        chance[static_cast<size_t>(s.winner)] = 1;
        return chance;
    }
    // With 130 wins in 500 rollouts a seat gets 0.26. Rollouts that reached no winner still count
    // in the divisor, so the shares may add up to less than 1.
    for (size_t q = 0; q < wins.size(); ++q)
        chance[q] = rollouts > 0 ? static_cast<float>(wins[q]) / static_cast<float>(rollouts) : 0;
    return chance;
}

std::array<float, model::Seats::Max> MatchReview::Chances(const MatchState& s, const model::RuleSet& rules,
                                                          int32_t rollouts, uint64_t seed) {
    std::array<uint32_t, model::Seats::Max> wins{};
    PlayOut(s, rules, 0, rollouts, seed, wins);
    return Shares(s, wins, rollouts);
}

// Depends on the index alone, so a repeated review gives the same figures. Changing the constant
// changes them all.
uint64_t MatchReview::PositionSeed(size_t i) {
    return RandomStream::Derive(0x4E71E3, i);
}

std::vector<MatchReview::Point> MatchReview::Run(const std::vector<Position>& positions, const model::RuleSet& rules,
                                                 int32_t rollouts, unsigned threads, const std::atomic<bool>& stop,
                                                 const std::function<void(size_t)>& progress) {
    std::vector<Point> points(positions.size());
    std::atomic<size_t> next{0}, done{0};
    auto work = [&] {
        // fetch_add hands each index to one worker only, so the points can be written without a
        // lock. The stop flag is read before an index is taken, so a position once taken is
        // finished.
        for (size_t i; !stop.load() && (i = next.fetch_add(1)) < positions.size();) {
            // Each position has dice of its own, so the figures are the same for every thread count.
            points[i].chance = Chances(positions[i].state, rules, rollouts, PositionSeed(i));
            points[i].seat = positions[i].seat;
            done.fetch_add(1);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    // The calling thread only reports here; without a progress function it goes straight to the
    // joins.
    while (progress && done.load() < positions.size() && !stop.load()) {
        progress(done.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& t : pool) t.join();
    if (progress) progress(done.load());
    return points;
}

std::vector<MatchReview::Swing> MatchReview::Swings(const std::vector<Point>& points, size_t count) {
    std::vector<Swing> all;
    for (size_t i = 1; i < points.size(); ++i) {
        Swing s{i, 0, 0};
        for (size_t q = 0; q < model::Seats::Max; ++q) {
            // The largest change in size wins, whatever its sign. If seat 0 goes from 0.50 to 0.30
            // and seat 1 from 0.25 to 0.40, the swing is seat 0 with -0.20. On equal sizes the
            // lower seat stays.
            const float d = points[i].chance[q] - points[i - 1].chance[q];
            if (std::fabs(d) > std::fabs(s.change)) s = {i, static_cast<int32_t>(q), d};
        }
        all.push_back(s);
    }
    const size_t n = std::min(count, all.size());
    // The first sort brings the n largest swings to the front, and the second puts those kept back
    // into turn order.
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                      [](const Swing& a, const Swing& b) { return std::fabs(a.change) > std::fabs(b.change); });
    all.resize(n);
    std::sort(all.begin(), all.end(), [](const Swing& a, const Swing& b) { return a.point < b.point; });
    return all;
}

}  // namespace match::sim
