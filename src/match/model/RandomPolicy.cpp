/*
 * Picks a legal move with equal chance, drawing from the stream only when there is a choice.
 */
#include "match/model/RandomPolicy.hpp"

namespace match::model {

int32_t RandomPolicy::Choose(const MatchState&, const RuleSet&, const MoveList& moves, RandomStream& random) {
    return moves.count == 1 ? moves[0] : moves[random.Below(moves.count)];
}

}  // namespace match::model
