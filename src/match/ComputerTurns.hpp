#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "match/model/Policy.hpp"
#include "match/model/RuleSet.hpp"
#include "match/setup/Table.hpp"

namespace match {

// The seats the computer plays in a match, each with the policy of its level and a random stream of its own,
// so its choices never shift the die's draws and repeat for the same seed.
class ComputerTurns {
public:
    // Pauses at normal speed, in seconds of game time: before the roll, and while the chosen piece is marked.
    static constexpr float RollPause = 0.6f;
    static constexpr float MarkPause = 0.7f;

    // Seats as the table has them, in turn order; people get no policy.
    void Seat(const Table& table);
    bool Plays(int32_t seat) const;
    // The computer's move for the seat to play; `moves` is not empty.
    int32_t Choose(const model::MatchState& s, const model::RuleSet& rules, const model::MoveList& moves);

    // The policy name a level plays by ("easy", "normal", "hard", "expert").
    static const char* PolicyName(Level level);

private:
    std::array<std::unique_ptr<model::Policy>, model::Seats::Max> policies_;
};

}  // namespace match
