/*
 * Holds a policy for each computer seat and asks it for a move. Seat must run first, since a seat
 * counts as the computer's just when it has a policy.
 */
#include "match/ComputerTurns.hpp"

#include "match/flow/TurnFlow.hpp"
#include "match/model/PolicyRegistry.hpp"

namespace match {

const char* ComputerTurns::PolicyName(Level level) {
    switch (level) {
        case Level::Easy:
            return "easy";
        case Level::Normal:
            return "normal";
        case Level::Hard:
            return "hard";
        case Level::Expert:
            return "expert";
    }
    return "normal";
}

void ComputerTurns::Seat(const Table& table) {
    for (size_t i = 0; i < policies_.size(); ++i) {
        // Cleared for every place, used or not, so no policy is left from an earlier table.
        policies_[i].reset();
        if (i < table.seats.size() && table.seats[i].player == SeatPlayer::Computer)
            policies_[i] = model::PolicyRegistry::Make(PolicyName(table.seats[i].level));
    }
}

bool ComputerTurns::Plays(int32_t seat) const {
    return seat >= 0 && static_cast<size_t>(seat) < policies_.size() && policies_[static_cast<size_t>(seat)];
}

int32_t ComputerTurns::Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves) {
    const auto i = static_cast<size_t>(s.seat);
    if (!Plays(s.seat)) return moves[0];
    model::RandomStream stream = TurnFlow::ChoiceStream(s);
    const int32_t piece = policies_[i]->Choose(s, rules, moves, stream);
    // An answer that is not among the moves is replaced by the first of them, so a policy cannot
    // bring in a move the rules did not list.
    return moves.Contains(piece) ? piece : moves[0];
}

}  // namespace match
