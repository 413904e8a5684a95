/*
 * Declares a policy whose choice ignores position and rules, with a factory whose signature fits
 * the registry's make pointer.
 */
#pragma once

#include <memory>

#include "match/model/Policy.hpp"

namespace match::model {

// A uniformly random legal move.
class RandomPolicy : public Policy {
public:
    int32_t Choose(const MatchState& s, const RuleSet& rules, const MoveList& moves, RandomStream& random) override;
    static std::unique_ptr<Policy> Make() { return std::make_unique<RandomPolicy>(); }
};

}  // namespace match::model
