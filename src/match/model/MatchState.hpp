#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>

#include "match/model/RandomStream.hpp"

namespace match::model {

// The table as the rules see it: how many seats, and each seat's colour (ColorEnum values: Yellow 0, Blue 1,
// Red 2, Green 3). Seat order is turn order. Who plays a seat is not the rules' business.
struct Seats {
    static constexpr int32_t Max = 4;
    uint8_t count = 4;
    std::array<uint8_t, Max> colors{0, 1, 2, 3};

    // Two to four distinct colours in turn order; nothing for anything else.
    static std::optional<Seats> Of(std::span<const int32_t> seatColors);
    bool operator==(const Seats&) const = default;
};

// A whole match between two moves, as a small value: copy it to keep it, compare it to check it. The die's
// draws are part of it, so a copy also holds where the random draws stand.
struct MatchState {
    static constexpr int32_t PiecesPerSeat = 4;
    static constexpr int32_t MaxPieces = Seats::Max * PiecesPerSeat;

    RandomStream die;
    std::array<uint8_t, MaxPieces> steps{};  // seat * 4 + piece; seats past `seats.count` stay 0
    Seats seats;
    uint8_t seat = 0;    // the seat to roll, or to play `pips`
    uint8_t pips = 0;    // the roll waiting to be played, 1..6; 0 when the die is to be rolled
    uint8_t sixes = 0;   // sixes the seat has rolled in a row
    int8_t winner = -1;  // the seat that won, or -1
    // While play goes on for places: the seats in the order they came home, first place first; the last
    // seat left takes the last place and ends the match. Empty in a match that ends at the first winner.
    std::array<uint8_t, Seats::Max> places{};
    uint8_t placed = 0;

    int32_t Step(int32_t seatIndex, int32_t piece) const {
        return steps[static_cast<size_t>(seatIndex * PiecesPerSeat + piece)];
    }
    int32_t ColorOf(int32_t seatIndex) const { return seats.colors[static_cast<size_t>(seatIndex)]; }
    int32_t SeatCount() const { return seats.count; }
    bool Over() const { return winner >= 0; }
    // The place (0 first) a seat has taken, or -1 while it plays or when places are not kept.
    int32_t PlaceOf(int32_t seatIndex) const {
        for (int32_t i = 0; i < placed && i < Seats::Max; ++i)
            if (places[static_cast<size_t>(i)] == seatIndex) return i;
        return -1;
    }
    bool operator==(const MatchState&) const = default;
};

// One line, for test failures and logs.
std::ostream& operator<<(std::ostream& os, const MatchState& s);
std::ostream& operator<<(std::ostream& os, const Seats& s);

}  // namespace match::model
