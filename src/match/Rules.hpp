#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace match {

// The match model's rules seen piece by piece, over records with a step and a cell: single steps with
// their direction, moves, landings, stacks and the table's seat filter. The rules themselves are the
// model's (match/model); these answer from it. Colours are ColorEnum values (Yellow 0, Blue 1, Red 2, Green 3).
class Rules {
public:
    static constexpr std::array<int32_t, 4> StartIndex{1, 14, 27, 40};
    static constexpr std::array<int32_t, 4> SafeIndex{9, 22, 35, 48};
    static constexpr int32_t TurnStep = 51;
    static constexpr int32_t EndStep = 57;
    static constexpr int32_t RingCells = 52;
    static constexpr int32_t SixFace = 5;  // face index of a six (pips - 1)
    static constexpr int32_t PiecesPerSeat = 4;

    // What a single step changes: the piece's progress, its cell and the direction of the move.
    struct Progress {
        int32_t step = 0;
        std::optional<int32_t> pathIndex;
        int32_t baseNum = 1;
        bool operator==(const Progress&) const = default;
    };

    // The identity and place of a piece, as the capture check sees it.
    struct PieceRecord {
        int32_t color = 0;
        int32_t step = 0;
        std::optional<int32_t> pathIndex;
    };

    // One step of the move in progress, turning back at the finish.
    static void Step(Progress& p, int32_t color);
    // Single steps of a move: one for a piece leaving home, else the pips.
    static int32_t MoveLength(int32_t step, int32_t face);
    // Every intermediate progress of a whole move, in order (the last is where the move ends).
    static std::vector<Progress> Walk(Progress start, int32_t color, int32_t face);

    static bool IsAtHome(int32_t step) { return step == 0; }
    static bool IsFinished(int32_t step) { return step >= EndStep; }
    static bool IsOnBoard(int32_t step) { return step != 0 && step != EndStep; }
    static bool IsSafe(int32_t pathIndex);
    // A face lets a piece move: a six moves any unfinished piece, other faces only pieces on the board.
    static bool CanMove(int32_t step, int32_t face);
    // Indexes into `steps` of the pieces the face lets move, in order.
    static std::vector<size_t> Movable(const std::vector<int32_t>& steps, int32_t face);

    // What a move that ended on `mover`'s cell does to the others (given in board order, mover excluded).
    struct Landing {
        std::vector<size_t> captured;   // sent home, in order
        std::vector<size_t> sameGroup;  // same colour sharing an ordinary cell (mover not included)
        std::vector<size_t> safeGroup;  // any colour sharing a safe cell (mover not included)
    };
    static Landing ResolveLanding(const PieceRecord& mover, const std::vector<PieceRecord>& others);
    // Quadrants for a group sharing a cell, mover first; empty when the cell needs no layout.
    static std::vector<int32_t> StackQuadrants(size_t groupSize, bool safeCell);

    // The seat that rolls next: the same after a six, else the following one (wrapping).
    static int32_t NextSeat(int32_t current, int32_t lastFace, int32_t seats);
    // The seat index rule of the controller: values past the last seat become 0.
    static int32_t ClampSeat(int32_t value, int32_t seats);
    // A two-seat table leaves out positions 4 to 7 and 12 to 15 (bits 0, 1 and 3 cleared equal 4).
    static bool SkippedOnTwoSeats(size_t position);
    static bool HasWon(const std::vector<int32_t>& seatSteps);

    // The computer seat's choice: indexes of the first non-empty set among home pieces (on a six), exact
    // finishers, ring pieces and pieces on the board; empty when none may move.
    static std::vector<size_t> ComputerChoices(const std::vector<int32_t>& steps, int32_t pips);
};

}  // namespace match
