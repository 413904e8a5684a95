#pragma once

#include <array>
#include <cstdint>

#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"

namespace match::model {

// What each seat did in a match, counted from its rolls and moves as they are played: the summary the result
// shows. A plain value; whoever plays the match feeds it every outcome in order.
struct MatchTally {
    struct Seat {
        int32_t captures = 0;  // pieces of others it sent home
        int32_t sixes = 0;     // sixes it rolled
        int32_t home = 0;      // pieces it brought to the finish
        bool operator==(const Seat&) const = default;
    };
    std::array<Seat, Seats::Max> seats{};
    int32_t turns = 0;  // rolls, the passed ones included

    void Rolled(const RollOutcome& roll) {
        if (roll.pips == 0 || roll.seat >= Seats::Max) return;
        ++turns;
        if (roll.pips == 6) ++seats[roll.seat].sixes;
    }
    void Moved(const Outcome& move) {
        if (move.mover.seat >= Seats::Max) return;
        Seat& s = seats[move.mover.seat];
        s.captures += move.captureCount;
        s.home += move.finished ? 1 : 0;
    }
    bool operator==(const MatchTally&) const = default;
};

}  // namespace match::model
