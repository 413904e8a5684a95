/*
 * Turns the final state of a match into rows for display and words its places and length. Of takes
 * places and colours from the state, names from the table, and counts from the tally and hints.
 */
#include "match/MatchResult.hpp"

#include <cmath>

namespace match {

MatchResult MatchResult::Of(const model::MatchState& state, const model::MatchTally& tally, const Table& table,
                            double seconds, const Hints& hints) {
    MatchResult r;
    r.turns = tally.turns;
    r.seconds = seconds < 0 ? 0 : seconds;
    const auto rowOf = [&](int32_t seat, int32_t place) {
        Row row;
        row.place = place;
        row.color = static_cast<ColorEnum>(state.ColorOf(seat));
        // The name is looked up by colour, and a colour without a seat at the table is shown by
        // its own name.
        const auto at = table.SeatOf(row.color);
        row.name = at ? table.SeatName(*at) : std::string(ColorName(row.color));
        row.tally = tally.seats[static_cast<size_t>(seat)];
        row.hints = hints[static_cast<size_t>(seat)];
        return row;
    };
    if (state.placed > 0) {
        for (int32_t i = 0; i < state.placed && i < model::Seats::Max; ++i)
            r.rows.push_back(rowOf(state.places[static_cast<size_t>(i)], i));
    } else if (state.winner >= 0) {
        r.rows.push_back(rowOf(state.winner, 0));
    }
    // The winner is tested apart from PlaceOf because, with no places recorded, it already has its
    // row from the branch above.
    for (int32_t seat = 0; seat < state.SeatCount(); ++seat)
        if (state.PlaceOf(seat) < 0 && seat != state.winner) r.rows.push_back(rowOf(seat, -1));
    return r;
}

std::string MatchResult::PlaceName(int32_t place) {
    static const char* const names[] = {"1st", "2nd", "3rd", "4th"};
    return place >= 0 && place < 4 ? names[place] : "";
}

std::string MatchResult::LengthLine() const {
    // Rounded before the split, so 59.6 seconds reads "1 min 0 s" and not "60 s".
    const auto total = static_cast<int64_t>(std::lround(seconds));
    const int64_t minutes = total / 60, rest = total % 60;
    std::string time =
        minutes > 0 ? std::to_string(minutes) + " min " + std::to_string(rest) + " s" : std::to_string(rest) + " s";
    return std::to_string(turns) + (turns == 1 ? " turn in " : " turns in ") + time;
}

MatchResult& MatchResult::Last() {
    static MatchResult last;
    return last;
}

}  // namespace match
