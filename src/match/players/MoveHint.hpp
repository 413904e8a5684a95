#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "match/model/MatchState.hpp"
#include "match/model/RandomStream.hpp"
#include "match/model/RuleSet.hpp"
#include "match/players/ExpertPolicy.hpp"

namespace match::players {

// Why a move is good, in the words a hint uses, read from what the model says the move does.
enum class HintReason : uint8_t {
    Capture,     // it sends an opponent home
    LeavesYard,  // it brings a piece out
    Home,        // it finishes a piece
    Escape,      // the piece stood where an opponent could hit it with one roll, and lands out of reach
    SafeCell,    // it lands where no capture happens (a star cell, the home column)
    Progress,    // none of these: it moves on
};

// The move the expert computer would play for the waiting roll of the seat to play, and why.
class MoveHint {
public:
    struct Hint {
        int32_t piece = -1;  // within the seat to play
        int32_t toStep = 0;  // where it lands
        HintReason reason = HintReason::Progress;
    };

    // "capture", "leaves the yard", "home", "escape", "safe cell", "progress".
    static std::string_view Word(HintReason reason);
    // The reason for moving `piece` with the waiting roll; Progress for a move the rules refuse.
    static HintReason Why(const model::MatchState& s, const model::RuleSet& rules, int32_t piece);
    // Whether an opponent could land on ring cell `cell` with one roll (where a capture may happen there).
    static bool InReach(const model::MatchState& s, const model::RuleSet& rules, int32_t seat, int32_t cell);
    // The expert's move with its reason; none when the waiting roll leaves fewer than two moves (no choice to
    // help with) or no roll waits. `stream` is the seat's own choice stream, so the hint is the move the expert
    // would make in that seat.
    static std::optional<Hint> For(const model::MatchState& s, const model::RuleSet& rules, model::RandomStream stream,
                                   ExpertPolicy::Budget budget = ExpertPolicy::Default());
};

}  // namespace match::players
