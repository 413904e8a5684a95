#pragma once

#include <optional>
#include <string>

#include "match/record/MatchJournal.hpp"
#include "match/record/RecordedBoard.hpp"
#include "match/setup/Table.hpp"

namespace match {


// Plays a record back on a board: the same rolls (drawn from the match's own die, or given when they were forced)
// and the same pieces, at the pace of the game's animations. The saved match in progress is never touched.
class MatchReplay {
public:
    // Checks `record` and keeps it for the game view to play; false and `error` when it does not replay.
    [[nodiscard]] static bool Request(const MatchRecord& record, std::string& error);
    // Whether a replay waits for, or runs on, the game view.
    static bool Requested();
    // The table the record was played at.
    static const Table& RequestedTable();

    // Sets the board to the record's start; false when it does not fit the board.
    [[nodiscard]] static bool Begin(RecordedBoard& board);
    // Called every frame: rolls and taps for the record when the board waits for them.
    static void Update(RecordedBoard& board, float dt);
    // Every move has been played (or the board left the record); `Summary` says how it ended.
    static bool Done();
    static std::string Summary();
    static void Reset();

    static constexpr float PauseBeforeRoll = 0.4f;  // seconds, so a watcher sees whose turn it is
    static constexpr float FirstRollDelay = 1.5f;   // past the board's own first-turn delay
    static constexpr float StallSeconds = 30.0f;    // no move walks or rolls that long
};

}  // namespace match
