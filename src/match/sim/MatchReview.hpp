#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/model/MatchState.hpp"
#include "match/model/RuleSet.hpp"
#include "match/record/MatchRecord.hpp"

namespace match::sim {

// A match looked back on: each seat's chance to win at the start and after every turn, estimated by playing
// the match out from there many times on the model, the normal computer in every seat (a chance as between
// equal players, whoever really sat there), and the turns that changed the chances most.
class MatchReview {
public:
    static constexpr int32_t DefaultRollouts = 500;
    static constexpr uint64_t RolloutTurnLimit = 20000;  // rolls; a rollout that long counts for nobody

    struct Position {
        model::MatchState state;
        int32_t seat = -1;  // who played the turn that ended here; -1 for the start
    };
    struct Point {
        int32_t seat = -1;
        std::array<float, model::Seats::Max> chance{};  // 0..1 by seat; seats past the table's stay 0
    };
    struct Swing {
        size_t point = 0;  // index into the points: the turn that ended there made the change
        int32_t seat = 0;  // whose chance changed most in it
        float change = 0;  // that chance's change, -1..1
    };

    // The start and the position after every turn of a record that replays soundly; none, with `error`, else.
    static std::optional<std::vector<Position>> Positions(const MatchRecord& record, model::RuleSet& rules,
                                                          std::string& error);
    // Each seat's share of wins over `rollouts` matches played out from `s`; `seed` draws their dice.
    static std::array<float, model::Seats::Max> Chances(const model::MatchState& s, const model::RuleSet& rules,
                                                        int32_t rollouts, uint64_t seed);
    // Rollouts `from` to `to` (not included) of the ones Chances plays, their wins added to `wins`: the same
    // figures in as many pieces as a caller likes.
    static void PlayOut(const model::MatchState& s, const model::RuleSet& rules, int32_t from, int32_t to,
                        uint64_t seed, std::array<uint32_t, model::Seats::Max>& wins);
    // The shares of `wins` over `rollouts`; a finished match's winner is certain.
    static std::array<float, model::Seats::Max> Shares(const model::MatchState& s,
                                                       const std::array<uint32_t, model::Seats::Max>& wins,
                                                       int32_t rollouts);
    // The dice seed of position `i` of a review, so figures do not depend on who computes which position.
    static uint64_t PositionSeed(size_t i);
    // Chances at every position over `threads` threads. `progress(done)` is called on the calling thread as
    // positions are finished; `stop` ends the run after the positions in hand (the rest stay empty points).
    static std::vector<Point> Run(const std::vector<Position>& positions, const model::RuleSet& rules, int32_t rollouts,
                                  unsigned threads, const std::atomic<bool>& stop,
                                  const std::function<void(size_t done)>& progress = {});
    // The `count` turns that changed some seat's chance most, in turn order.
    static std::vector<Swing> Swings(const std::vector<Point>& points, size_t count = 3);
};

}  // namespace match::sim
