#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "match/model/RuleSet.hpp"

namespace match {

// What the record needs of a board: the match it shows, its rolls and moves as they are decided, and the means
// to lay a match out, roll and move on it. The recorder follows it; a replay plays on it.
class RecordedBoard {
public:
    virtual ~RecordedBoard() = default;

    virtual const model::MatchState& State() const = 0;
    virtual const model::RuleSet& RuleOptions() const = 0;
    // Lays `state` out as the match in progress; false, changing nothing, when it does not fit.
    [[nodiscard]] virtual bool ShowState(const model::MatchState& state, const model::RuleSet& rules) = 0;
    // Nothing moves: the die or the lit pieces wait for a tap.
    virtual bool WaitingForTap() const = 0;
    // The turn of the seat to act begins, from the state shown.
    virtual void BeginTurn() = 0;
    // The die rolls for the seat to act: drawn, or the face given.
    virtual void Roll(std::optional<int32_t> forcedPips) = 0;
    // Piece `piece` of the seat to act plays the waiting roll; false when the board has no such piece.
    virtual bool Move(int32_t piece) = 0;

    // Told of every roll as the die shows it, and of every move when it is decided (before the walk) and when
    // it has landed (after captures and stacking).
    std::function<void(const model::RollOutcome&)> onRolled;
    std::function<void(const model::Outcome&)> onMoveStarted;
    std::function<void(const model::Outcome&)> onMoveEnded;
};

}  // namespace match
