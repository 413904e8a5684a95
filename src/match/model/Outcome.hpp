#pragma once

#include <array>
#include <cstdint>

#include "match/model/Board.hpp"
#include "match/model/MatchState.hpp"

namespace match::model {

struct PieceRef {
    uint8_t seat = 0;
    uint8_t piece = 0;  // within the seat, 0..3
    bool operator==(const PieceRef&) const = default;
};

// The pieces of the seat to play that the waiting roll lets move, in piece order. No heap.
struct alignas(8) MoveList {  // eight bytes: passed and returned in one register
    std::array<uint8_t, MatchState::PiecesPerSeat> pieces{};
    uint8_t count = 0;

    bool Empty() const { return count == 0; }
    size_t Size() const { return count; }
    uint8_t operator[](size_t i) const { return pieces[i]; }
    const uint8_t* begin() const { return pieces.data(); }
    const uint8_t* end() const { return pieces.data() + count; }
    bool Contains(int32_t piece) const {
        for (uint8_t p : *this)
            if (p == piece) return true;
        return false;
    }
    constexpr void Add(int32_t piece) { pieces[count++] = static_cast<uint8_t>(piece); }
    bool operator==(const MoveList& o) const {
        if (count != o.count) return false;
        for (size_t i = 0; i < count; ++i)
            if (pieces[i] != o.pieces[i]) return false;
        return true;
    }
};

enum class PassReason : uint8_t {
    None,      // the roll waits for a move
    NoMove,    // no piece may move with it
    ThirdSix,  // the third six in a row (when that rule is on)
};

// Why the same seat rolls again after a move.
enum class ExtraRoll : uint8_t { None, Six, Capture, Finish };

// What a roll did.
struct RollOutcome {
    uint8_t seat = 0;  // who rolled
    uint8_t pips = 0;  // 1..6
    bool forced = false;
    MoveList moves;  // empty when the turn passed
    PassReason passed = PassReason::None;
    uint8_t nextSeat = 0;  // who acts next: `seat` while a move waits
};

// What a move did, for whoever draws it.
struct Outcome {
    static constexpr size_t MaxWalk = 6;
    static constexpr size_t MaxOthers = MatchState::MaxPieces - 1;

    PieceRef mover;
    uint8_t color = 0;
    uint8_t pips = 0;
    uint8_t fromStep = 0, toStep = 0;
    int8_t fromCell = -1, toCell = -1;  // Board::CellOf ids; -1 the yard
    // Every step the piece passes through, in order, the walk back from the finish included; the last is toStep.
    std::array<uint8_t, MaxWalk> walk{};
    uint8_t walkLength = 0;
    // Sent back to their yards, in board order.
    std::array<PieceRef, MaxOthers> captured{};
    uint8_t captureCount = 0;
    // Every piece on the landing cell after the move, the mover first, then board order; just the mover
    // when it stands alone, none when it finished. The board lays a stack of two or more out in quadrants.
    std::array<PieceRef, MatchState::MaxPieces> stack{};
    uint8_t stackSize = 0;
    bool stackOnSafeCell = false;
    // The pieces still on the cell the mover left, in board order (none when it left the yard; the mover too
    // when it walked back onto it), so the board can lay out what remains there.
    std::array<PieceRef, MatchState::MaxPieces> left{};
    uint8_t leftSize = 0;
    bool finished = false;
    ExtraRoll extra = ExtraRoll::None;
    uint8_t nextSeat = 0;
    int8_t winner = -1;
    int8_t place = -1;  // the place (0 first) the mover's seat took with this move, or -1

    // The board's cell number (Board::PathIndexOf) of walk step i.
    int32_t WalkPathIndex(size_t i) const { return Board::PathIndexOf(color, walk[i]); }
};

}  // namespace match::model
