#pragma once

#include <array>
#include <cstdint>

namespace match::model {

// Where a piece stands, from its colour and step alone. Steps: 0 in the yard, 1..51 on the ring starting at
// the colour's start cell, 52..57 in the colour's own column, 57 the finish.
class Board {
public:
    static constexpr int32_t Colors = 4;
    static constexpr int32_t RingCells = 52;
    static constexpr int32_t TurnStep = 51;  // the last ring step before the column
    static constexpr int32_t EndStep = 57;
    static constexpr std::array<int32_t, Colors> StartCell{1, 14, 27, 40};
    static constexpr std::array<int32_t, Colors> SafeCell{9, 22, 35, 48};
    static constexpr int32_t NoCell = -1;

    // A cell id: -1 in the yard, 0..51 the ring, then six column cells per colour (52 + 6 * colour + k), so
    // equal ids are the same square whatever the colours.
    static constexpr int32_t CellOf(int32_t color, int32_t step);
    // The cell number the board's anchors use: ring 0..51, column 52..57 (the same numbers for every colour).
    static constexpr int32_t PathIndexOf(int32_t color, int32_t step) {
        return step == 0 ? NoCell : step <= TurnStep ? CellOf(color, step) : step;
    }
    // The step at which a piece of `color` stands on ring cell `cell`, or 0xFF when its route never stops
    // there (the cell just before its start cell).
    static constexpr int32_t RingStepOf(int32_t color, int32_t cell);
    static constexpr bool IsRing(int32_t cell) { return cell >= 0 && cell < RingCells; }
    static constexpr bool IsSafe(int32_t cell) {
        return cell == SafeCell[0] || cell == SafeCell[1] || cell == SafeCell[2] || cell == SafeCell[3];
    }
};

namespace detail {
// Cell ids by colour and step, so that a step costs a lookup.
constexpr std::array<int8_t, Board::Colors*(Board::EndStep + 1)> CellTable = [] {
    std::array<int8_t, Board::Colors*(Board::EndStep + 1)> t{};
    for (int32_t c = 0; c < Board::Colors; ++c)
        for (int32_t s = 0; s <= Board::EndStep; ++s) {
            int32_t cell = Board::NoCell;
            if (s >= 1 && s <= Board::TurnStep)
                cell = (Board::StartCell[static_cast<size_t>(c)] + s - 1) % Board::RingCells;
            if (s > Board::TurnStep) cell = Board::RingCells + 6 * c + (s - Board::TurnStep - 1);
            t[static_cast<size_t>(c * (Board::EndStep + 1) + s)] = static_cast<int8_t>(cell);
        }
    return t;
}();
constexpr std::array<uint8_t, Board::Colors* Board::RingCells> RingStepTable = [] {
    std::array<uint8_t, Board::Colors * Board::RingCells> t{};
    for (int32_t c = 0; c < Board::Colors; ++c)
        for (int32_t cell = 0; cell < Board::RingCells; ++cell) {
            const int32_t step =
                (cell - Board::StartCell[static_cast<size_t>(c)] + Board::RingCells) % Board::RingCells + 1;
            t[static_cast<size_t>(c * Board::RingCells + cell)] =
                static_cast<uint8_t>(step <= Board::TurnStep ? step : 0xFF);
        }
    return t;
}();
}  // namespace detail

constexpr int32_t Board::CellOf(int32_t color, int32_t step) {
    return detail::CellTable[static_cast<size_t>(color * (EndStep + 1) + step)];
}

constexpr int32_t Board::RingStepOf(int32_t color, int32_t cell) {
    return detail::RingStepTable[static_cast<size_t>(color * RingCells + cell)];
}

}  // namespace match::model
