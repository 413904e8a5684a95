#pragma once

#include <cstdint>

#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "match/model/RandomStream.hpp"
#include "match/model/RuleSet.hpp"

namespace match::model {

// How a seat picks its move. One instance plays one seat on one thread, so it may keep scratch space.
class Policy {
public:
    virtual ~Policy() = default;
    // One of `moves` (a piece of the seat to play, `s.seat`, for the roll waiting in `s.pips`). `moves` is
    // never empty; `random` is the seat's own stream, so a choice never shifts the die's draws.
    virtual int32_t Choose(const MatchState& s, const RuleSet& rules, const MoveList& moves, RandomStream& random) = 0;
};

}  // namespace match::model
