/*
 * Checks a list of colour numbers into a seating, and prints seatings and whole match states as
 * one line of text. The state printer calls the seat printer, and both cap their loops at the
 * array sizes, so a count out of range still prints.
 */
#include "match/model/MatchState.hpp"

#include <ostream>

namespace match::model {
namespace {

constexpr char ColorLetter[] = {'Y', 'B', 'R', 'G'};

char Letter(uint8_t color) {
    return color < 4 ? ColorLetter[color] : '?';
}

}  // namespace

std::optional<Seats> Seats::Of(std::span<const int32_t> seatColors) {
    if (seatColors.size() < 2 || seatColors.size() > static_cast<size_t>(Max)) return std::nullopt;
    Seats s;
    s.count = static_cast<uint8_t>(seatColors.size());
    // Unused entries become 0 instead of the default 2 and 3; the defaulted == compares them too.
    s.colors = {0, 0, 0, 0};
    uint32_t seen = 0;
    for (size_t i = 0; i < seatColors.size(); ++i) {
        const int32_t c = seatColors[i];
        // The range test must come first, since shifting by a negative c is undefined. For {2, 0,
        // 2} `seen` goes 0, 4, 5, then the second 2 finds its bit set and the list is refused.
        if (c < 0 || c >= Max || (seen & (1u << c))) return std::nullopt;
        seen |= 1u << c;
        s.colors[i] = static_cast<uint8_t>(c);
    }
    return s;
}

std::ostream& operator<<(std::ostream& os, const Seats& s) {
    os << '[';
    for (int32_t i = 0; i < s.count && i < Seats::Max; ++i) os << Letter(s.colors[static_cast<size_t>(i)]);
    return os << ']';
}

std::ostream& operator<<(std::ostream& os, const MatchState& s) {
    // Without int{} the stream would print these byte-sized fields as characters, so seat 0 would
    // come out as a NUL.
    os << "{seats " << s.seats << " seat " << int{s.seat} << " pips " << int{s.pips} << " sixes " << int{s.sixes}
       << " winner " << int{s.winner} << " die " << s.die.seed << '#' << s.die.counter << " steps";
    for (int32_t seat = 0; seat < s.seats.count && seat < Seats::Max; ++seat) {
        os << (seat == 0 ? " " : " | ");
        for (int32_t p = 0; p < MatchState::PiecesPerSeat; ++p) os << (p ? " " : "") << s.Step(seat, p);
    }
    if (s.placed != 0) {
        os << " places";
        for (int32_t i = 0; i < s.placed && i < Seats::Max; ++i) os << ' ' << int{s.places[static_cast<size_t>(i)]};
    }
    return os << '}';
}

}  // namespace match::model
