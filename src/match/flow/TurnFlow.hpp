#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match/model/Outcome.hpp"
#include "match/model/Policy.hpp"
#include "match/record/MatchJournal.hpp"

namespace match {

// What a seat asks for: a roll, a move of one of its pieces, taking a move back, or the computer's turn.
struct Intent {
    enum class Kind : uint8_t { Roll, Move, Undo, ComputerTurn };
    Kind kind = Kind::Roll;
    int32_t seat = -1;                  // who asks; -1 is whoever is to act (one screen for every seat)
    int32_t piece = -1;                 // for Move: the piece within the seat, 0..3
    std::optional<int32_t> forcedPips;  // for Roll and ComputerTurn: a face given instead of drawn, 1..6
};

// What the match decided. Rejected leaves the match exactly as it was.
struct FlowResult {
    enum class Kind : uint8_t { Rolled, Moved, Undone, Rejected };
    Kind kind = Kind::Rejected;
    model::RollOutcome roll;  // Rolled
    model::Outcome move;      // Moved
    std::string reason;       // why Rejected
};

// The turns of one match, with no screen attached: every intent (a tap, a computer seat, a replay, a message from
// the network) goes through Handle, which checks whose turn it is and whether the rules allow it, plays it on
// the journal and returns what the model decided for the board to show.
class TurnFlow {
public:
    // The computer seats of the journal's table play by the policy their level names ("easy", "normal", ...).
    explicit TurnFlow(MatchJournal journal);

    const MatchJournal& Journal() const { return journal_; }
    const model::MatchState& State() const { return journal_.State(); }
    const model::RuleSet& Rules() const { return journal_.Rules(); }

    FlowResult Handle(const Intent& intent);

    // Whether the computer plays `seat`.
    bool IsComputer(int32_t seat) const;
    // The seat whose turn it is, or -1 once the match is over.
    int32_t SeatToAct() const { return State().Over() ? -1 : State().seat; }
    // Whether the die is to be rolled (else a roll waits for its move).
    bool WaitsForRoll() const { return !State().Over() && State().pips == 0; }
    // The piece the computer of the seat to play picks for the waiting roll; -1 when it has nothing to pick.
    int32_t ComputerChoice() const;
    // The computer's own random stream in state `s`: it stands where the die's draws stand, so a match continued
    // or taken back to a state makes the same choice again, and a choice never shifts the die.
    static model::RandomStream ChoiceStream(const model::MatchState& s);

private:
    FlowResult Roll(std::optional<int32_t> forcedPips);
    FlowResult Move(int32_t piece);
    FlowResult Undo(int32_t seat);

    MatchJournal journal_;
    std::array<std::unique_ptr<model::Policy>, model::Seats::Max> policies_;
};

}  // namespace match
