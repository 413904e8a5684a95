#pragma once

#include <memory>

#include "match/model/Policy.hpp"

namespace match::players {

// The normal computer: each legal move is weighed as a good player would, and the best is played (a draw
// among equals). A capture 10, leaving the yard 8, finishing 7, entering the home column 5, a safe cell 4,
// each opponent one to six cells behind the landing cell -3, each such threat escaped +3 when the piece
// leaves a cell alone, 0.15 a step of progress, a walk back in the home column -3.
class NormalPolicy : public model::Policy {
public:
    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                   model::RandomStream& random) override;
    static std::unique_ptr<model::Policy> Make() { return std::make_unique<NormalPolicy>(); }

    // The weight of moving `piece` of the seat to play with the waiting roll.
    static float Score(const model::MatchState& s, const model::RuleSet& rules, int32_t piece);
    // Normal's choice without a policy object (rollouts).
    static int32_t Best(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                        model::RandomStream& random);
};

}  // namespace match::players
