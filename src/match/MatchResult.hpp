#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/GameData.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/MatchTally.hpp"
#include "match/record/MatchRecord.hpp"
#include "match/setup/Table.hpp"

namespace match {

// What the result pop-up shows of a match that has ended: who took which place and what each seat did.
struct MatchResult {
    struct Row {
        int32_t place = -1;  // 0 first; -1 for a seat that did not win when play ended at the first winner
        ColorEnum color = ColorEnum::Yellow;
        std::string name;
        model::MatchTally::Seat tally;
        int32_t hints = 0;  // hints the seat asked for
    };
    // Hints asked for, by seat of the state.
    using Hints = std::array<int32_t, model::Seats::Max>;

    std::vector<Row> rows;  // by place, the seats without one after them in turn order
    int32_t turns = 0;
    double seconds = 0;  // game time on the board
    // The whole match as played, from its start, for the review; none when the board held only part of it.
    std::optional<MatchRecord> record;

    // The result of the ended match `state` at `table` (seat i of the state is seat i of the table).
    static MatchResult Of(const model::MatchState& state, const model::MatchTally& tally, const Table& table,
                          double seconds, const Hints& hints = {});
    // "1st", "2nd", "3rd", "4th"; "" for no place.
    static std::string PlaceName(int32_t place);
    // "214 turns in 11 min 20 s".
    std::string LengthLine() const;

    // The last match that ended, kept for the result pop-up as the winner's colour is.
    static MatchResult& Last();
};

}  // namespace match
