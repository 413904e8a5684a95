#pragma once

#include <memory>

#include "match/model/Policy.hpp"

namespace match::players {

// The easy computer: one piece drawn at random from the first set that is not empty among the pieces in the
// yard (on a six), the pieces that land exactly on the finish, the pieces on the ring and the pieces on the
// board. It knows nothing of captures or danger, so it plays about as well as chance.
class EasyPolicy : public model::Policy {
public:
    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                   model::RandomStream& random) override;
    static std::unique_ptr<model::Policy> Make() { return std::make_unique<EasyPolicy>(); }
};

}  // namespace match::players
