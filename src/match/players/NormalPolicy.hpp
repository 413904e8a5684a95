#pragma once

#include <memory>

#include "match/model/Policy.hpp"

namespace match::players {

// The normal computer: each legal move is weighed as a good player would, and the best is played (a draw
// among equals). A capture 10, leaving the yard 8, finishing 7, entering the home column 5, a safe cell 4,
// each opponent one to six cells behind the landing cell -3, each such threat escaped +3 when the piece
// leaves a cell alone, 0.15 a step of progress, a walk back in the home column -3. The rule options change
// the weights: a capture or a finish that earns another roll is worth that roll more, and where a roll past
// the finish cannot be played, each die face the seat can still use after the move counts.
//
// With a `slip` above 0 the same judgement plays that share of its decisions as a random legal move: the
// easy computer is the normal one with a slip, so it loses gently rather than blundering by a rule of its own.
class NormalPolicy : public model::Policy {
public:
    // The easy computer's slip, set with `ludo simulate` (see the README's table of the levels).
    static constexpr float EasySlip = 0.55f;

    explicit NormalPolicy(float slip = 0) : slip_(slip) {}

    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                   model::RandomStream& random) override;
    static std::unique_ptr<model::Policy> Make() { return std::make_unique<NormalPolicy>(); }
    static std::unique_ptr<model::Policy> MakeEasy() { return std::make_unique<NormalPolicy>(EasySlip); }

    // The weight of moving `piece` of the seat to play with the waiting roll.
    static float Score(const model::MatchState& s, const model::RuleSet& rules, int32_t piece);
    // Normal's choice without a policy object (rollouts).
    static int32_t Best(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves,
                        model::RandomStream& random);

private:
    float slip_;
};

}  // namespace match::players
