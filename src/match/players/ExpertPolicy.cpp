#include "match/players/ExpertPolicy.hpp"

#include <array>
#include <chrono>

#include "match/model/MatchModel.hpp"
#include "match/players/NormalPolicy.hpp"

namespace match::players {
namespace {

using model::MatchModel;
using model::MatchState;
using model::RandomStream;

constexpr int32_t CheckEvery = 16;  // rollouts between two looks at the clock

// Plays `s` on with the normal computer in every seat for `turns` turns (a turn ends where the seat to roll
// changes) on the die `die`, and scores the end for `seat`.
float Rollout(MatchState s, const model::RuleSet& rules, int32_t seat, int32_t turns, RandomStream die) {
    s.die = die;
    RandomStream ties{die.seed ^ 0x7135u, 0};
    model::RollOutcome rolled;
    for (int32_t turn = 0; turn < turns && !s.Over();) {
        const uint8_t before = s.seat;
        if (s.pips == 0) {
            MatchModel::RollInPlace(s, rules, rolled);
        } else {
            const model::MoveList moves = MatchModel::LegalMoves(s, rules);
            if (moves.Empty() || !MatchModel::Advance(s, rules, NormalPolicy::Best(s, rules, moves, ties))) break;
        }
        if (s.seat != before) ++turn;
    }
    return HardPolicy::Evaluate(s, rules, seat, true);
}

}  // namespace

int32_t ExpertPolicy::Choose(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                             RandomStream& random) {
    if (moves.Size() == 1) return moves[0];
    return s.SeatCount() == 2 ? Searched(s, rules, moves) : RolledOut(s, rules, moves, random);
}

int32_t ExpertPolicy::Searched(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double, std::milli>(budget_.ms));
    int32_t choice = moves[0], deepChoice = moves[0];
    float best = -1e30f, deepBest = -1e30f;
    bool deep = budget_.depth > HardPolicy::Depth;
    for (uint8_t p : moves) {
        MatchState next = s;
        if (!MatchModel::Advance(next, rules, p)) continue;
        // The normal computer's taste separates moves the search finds equal (pieces standing together).
        const float taste = 1e-3f * NormalPolicy::Score(s, rules, p);
        if (const float v = search_.Search(next, rules, s.seat) + taste; v > best) {
            best = v;
            choice = p;
        }
        if (!deep) continue;
        const std::optional<float> v = deeper_.SearchUntil(next, rules, s.seat, deadline);
        deep = v.has_value();
        if (deep && *v + taste > deepBest) {
            deepBest = *v + taste;
            deepChoice = p;
        }
    }
    return deep ? deepChoice : choice;
}

int32_t ExpertPolicy::RolledOut(const MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                                RandomStream& random) const {
    const auto began = std::chrono::steady_clock::now();
    const size_t n = moves.Size();
    std::array<MatchState, MatchState::PiecesPerSeat> after{};
    std::array<float, MatchState::PiecesPerSeat> sum{};
    std::array<bool, MatchState::PiecesPerSeat> legal{};
    for (size_t i = 0; i < n; ++i) {
        after[i] = s;
        legal[i] = MatchModel::Advance(after[i], rules, moves[i]);
    }
    // Every move meets the same dice in rollout r, so the comparison is of the moves rather than of the luck.
    const uint64_t base = random.Next();
    int32_t done = 0;
    while (done < budget_.rollouts) {
        const RandomStream die{RandomStream::Derive(base, static_cast<uint64_t>(done)), 0};
        for (size_t i = 0; i < n; ++i)
            if (legal[i]) sum[i] += Rollout(after[i], rules, s.seat, budget_.turns, die);
        ++done;
        if (done % CheckEvery == 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() > budget_.ms)
            break;
    }
    size_t choice = 0;
    float best = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        // A tiny share of the normal computer's taste breaks the ties of pieces standing together.
        const float v = sum[i] / static_cast<float>(done) + 1e-3f * NormalPolicy::Score(s, rules, moves[i]);
        if (legal[i] && v > best) {
            best = v;
            choice = i;
        }
    }
    return moves[choice];
}

}  // namespace match::players
