#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "match/model/Board.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "match/model/RuleSet.hpp"

namespace match::model {

// The rules of the match, the only place they are written: pure functions from a state to the next.
// A turn is Roll (the roll waits in the state, or the turn passes) and then Apply with one of the legal moves.
class MatchModel {
public:
    // Pieces of each seat that begin at the finish in a quick match.
    static constexpr int32_t QuickMatchFinished = 2;
    // A new match. The seat "drawn at setup" is drawn from the state's own die; the seat after it rolls first,
    // so the first player is uniformly random.
    static MatchState Start(const Seats& seats, const RuleSet& rules, uint64_t seed);
    // The same with the drawn seat given (a value past the last seat counts as 0).
    static MatchState Start(const Seats& seats, const RuleSet& rules, uint64_t seed, int32_t drawnSeat);

    // Whether a piece on `step` may move with `pips` (1..6). Branch-free: dice make every branch a coin toss.
    static constexpr bool CanMove(int32_t step, int32_t pips, const RuleSet& rules) {
        const unsigned home = step == 0;
        const unsigned leaves = (pips == 6) | ((pips == 1) & rules.Has(RuleOption::LeaveOnOne));
        const unsigned fits = (step < 57) & (!rules.Has(RuleOption::ExactFinish) | (step + pips <= 57));
        return ((home & leaves) | (~home & fits)) & 1u;
    }
    // The step a move from `step` with `pips` ends on: one step out of the yard, else the pips, walking back
    // from the finish with what is left.
    static constexpr int32_t Target(int32_t step, int32_t pips) {
        const int32_t t = step + pips;
        const int32_t walked = t > Board::EndStep ? 2 * Board::EndStep - t : t;
        return step == 0 ? 1 : walked;
    }
    // The moves of the seat to play for the waiting roll (none when no roll waits or the match is over).
    static inline MoveList LegalMoves(const MatchState& s, const RuleSet& rules);
    static inline MoveList LegalMoves(const MatchState& s, const RuleSet& rules, int32_t pips);

    // Whether every legal move for the waiting roll gives the same board: the pieces that may move all stand on
    // one step (in the yard on a six, or stacked), so which of them goes makes no difference. False without moves.
    static bool EveryMoveAlike(const MatchState& s, const RuleSet& rules);

    struct Rolled {
        MatchState state;
        RollOutcome outcome;
    };
    // Rolls for the seat to roll: a draw from the state's die, or `forcedPips` (1..6) without a draw.
    // A roll that cannot be played passes the turn; a six keeps the seat. Over or with a roll waiting,
    // nothing changes and the outcome's pips are 0.
    static Rolled Roll(const MatchState& s, const RuleSet& rules, std::optional<int32_t> forcedPips = std::nullopt);
    // Roll in place, for simulations: `s` becomes the rolled state.
    static inline void RollInPlace(MatchState& s, const RuleSet& rules, RollOutcome& out,
                            std::optional<int32_t> forcedPips = std::nullopt);

    struct Applied {
        MatchState state;
        Outcome outcome;
    };
    // Plays the waiting roll with `piece` of the seat to play; nothing when that is not a legal move.
    static std::optional<Applied> Apply(const MatchState& s, const RuleSet& rules, int32_t piece);
    // Apply without the outcome, for simulations: false (and `s` unchanged) when not a legal move. `captured`,
    // when given, gets a bit per captured piece (bit seat * 4 + piece).
    [[nodiscard]] static inline bool Advance(MatchState& s, const RuleSet& rules, int32_t piece, uint32_t* captured = nullptr);

    // What is wrong with a state ("" when nothing): pieces, seats, the waiting roll and the winner in range,
    // at most one seat finished, no two colours resting on one ordinary cell.
    static std::string Problem(const MatchState& s, const RuleSet& rules);
};

}  // namespace match::model

#include "match/model/MoveRules.hpp"
