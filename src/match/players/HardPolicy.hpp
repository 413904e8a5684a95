#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "match/model/Policy.hpp"

namespace match::players {

// The hard computer: a search over the model that weighs the die's chances. From each of its moves it looks
// through every roll of the turns that follow (its own again after a six, each opponent's reply as the normal
// computer would play it) and values where that leaves the board: the progress of every seat's pieces, each
// piece on an open cell counted by its chance to survive the opponents' next rolls. Deterministic.
class HardPolicy : public model::Policy {
public:
    // `sharp`: the evaluation also counts hits that take a six and a second roll (the expert's leaves).
    explicit HardPolicy(bool sharp = false, int32_t depth = Depth) : sharp_(sharp), depth_(depth) {}

    // Moves looked through after the one chosen now; rolls in between are averaged.
    static constexpr int32_t Depth = 3;

    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                   model::RandomStream& random) override;
    static std::unique_ptr<model::Policy> Make() { return std::make_unique<HardPolicy>(); }

    // How good `s` is for `seat`: its pieces' worth less the opponents' on average; a won match counts most.
    static float Evaluate(const model::MatchState& s, const model::RuleSet& rules, int32_t seat, bool sharp = false);
    // The search's value for `seat` of the state after one of its moves.
    float Search(const model::MatchState& after, const model::RuleSet& rules, int32_t seat) const {
        return Value(after, rules, seat, depth_);
    }
    // The same, given up (nothing) once the clock passes `deadline`: a deeper search than the clock allows.
    std::optional<float> SearchUntil(const model::MatchState& after, const model::RuleSet& rules, int32_t seat,
                                     std::chrono::steady_clock::time_point deadline) const;

private:
    float Value(const model::MatchState& s, const model::RuleSet& rules, int32_t seat, int32_t depth) const;
    bool sharp_;
    int32_t depth_;
    // Only for SearchUntil: the clock is read every so many positions.
    mutable const std::chrono::steady_clock::time_point* deadline_ = nullptr;
    mutable uint32_t nodes_ = 0;
    mutable bool late_ = false;
};

}  // namespace match::players
