#pragma once

#include <cstdint>
#include <memory>

#include "match/model/Policy.hpp"
#include "match/players/HardPolicy.hpp"

namespace match::players {

// The expert computer: the hard computer's search with a sharper evaluation (hits after a six and a second
// roll count too), and at three and four seats a refinement at the root by rollouts. At two seats the search
// decides alone (rollouts there were measured no better than the search): first at hard's depth, then one move
// deeper when that fits the time budget, the deeper answer played only when it finished in time.
// With more seats each legal move is played out a number of times for a few turns with the normal computer in
// every seat, every move meeting the same dice in the same rollout, and the move whose rollouts end best by the
// sharp evaluation is played. The rollouts stop early when the decision has used its time, so a slow machine
// plays a little weaker instead of keeping the player waiting; with the desktop's budget that never happens on
// this machine, and the choice depends only on the position and the seat's stream.
class ExpertPolicy : public model::Policy {
public:
    struct Budget {
        int32_t depth;     // the two-seat search's depth when time allows (hard's is HardPolicy::Depth)
        int32_t rollouts;  // per legal move
        int32_t turns;     // a rollout's length
        double ms;         // the cap on a decision's rollouts, or on its deeper search
    };
    // The desktop's budget, and the page's (a phone is three to five times slower than this machine).
    static constexpr Budget Desktop{HardPolicy::Depth + 1, 128, 16, 20.0};
    static constexpr Budget Page{HardPolicy::Depth, 48, 16, 8.0};
    static constexpr Budget Default() {
#ifdef __EMSCRIPTEN__
        return Page;
#else
        return Desktop;
#endif
    }

    explicit ExpertPolicy(Budget budget = Default())
        : budget_(budget), search_(true, HardPolicy::Depth), deeper_(true, budget.depth) {}

    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                   model::RandomStream& random) override;
    static std::unique_ptr<model::Policy> Make() {
        return std::make_unique<ExpertPolicy>();
    }

private:
    int32_t Searched(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves);
    int32_t RolledOut(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                      model::RandomStream& random) const;

    Budget budget_;
    HardPolicy search_, deeper_;
};

}  // namespace match::players
