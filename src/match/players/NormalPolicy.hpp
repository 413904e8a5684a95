#pragma once

#include <memory>

#include "match/model/Policy.hpp"

namespace match::players {

// The normal computer: each legal move is weighed as a good player would, and the best is played (a draw
// among equals). Leaving the yard 11, a capture 2 and a quarter for each step the captured piece had come, a
// finish 1, entering the home column 3, a safe cell 4, each opponent one to six cells behind the landing cell
// -4 (less for a piece far along, better run home than held back), each such threat escaped, progress worth
// more the farther the piece has come (a piece near home is the one to bring in), a walk back in the column -3.
// The rule options in force change the weights: a capture or a finish that earns
// another roll is worth that roll more; where a roll past the finish cannot be played, a finish counts more,
// each die face the seat can still use after the move and each face that would finish a piece count, and
// moving a piece that already waits within one roll of the finish counts less; without safe cells the pieces
// far along are hurried home and staying put is worth nothing.
//
// With a `slip` above 0 the same judgement plays that share of its decisions as a random legal move: the
// easy computer is the normal one with a slip, so it loses gently rather than blundering by a rule of its own.
class NormalPolicy : public model::Policy {
public:
    // The easy computer's slip, set with `ludo simulate` (see the README's table of the levels).
    static constexpr float EasySlip = 0.48f;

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
