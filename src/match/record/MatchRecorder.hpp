#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "match/record/MatchJournal.hpp"
#include "match/record/RecordedBoard.hpp"
#include "match/record/RecordStore.hpp"
#include "match/setup/Table.hpp"

namespace match {

// Keeps the record of the match on a board: told of every roll and move the controller makes, it follows them
// on its own journal and writes the record after each one, so that a match can be left at any moment and
// continued. It also takes moves back (undo) and puts a recorded match on the board (continue).
class MatchRecorder {
public:
    // Saving through `saves` (nullptr: every save written at once), the running game's queue in the game.
    MatchRecorder(std::filesystem::path folder, engine::SaveQueue* saves);
    ~MatchRecorder();  // writes a save that still waits: it is made from this recorder's journal
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;

    // A new match has just been set up on `board` for `table`: the old record goes, the new one is written.
    void Begin(RecordedBoard& board, const Table& table);
    // Puts a rebuilt match on `board` (already set up for its table) and records it from there on.
    [[nodiscard]] bool Resume(RecordedBoard& board, MatchJournal journal);
    // Forgets the board; the record stays as it is (leaving a match keeps it for Continue).
    void Detach();

    // Undo is offered: the table allows it, a person may be taken back, and a person's tap is awaited.
    bool CanUndo(const RecordedBoard& board) const;
    // Takes back the last person's move and everything after it, and shows the result on the board.
    bool Undo(RecordedBoard& board);

    const MatchJournal* Journal() const { return journal_ ? &*journal_ : nullptr; }
    RecordStore& Store() { return store_; }

    // The match in progress as the store holds it, rebuilt and checked; a record that does not rebuild is set aside.
    struct Saved {
        RecordStore::Loaded loaded;
        std::optional<MatchJournal> journal;
        std::optional<Table> table;
    };
    static Saved LoadSaved(RecordStore& store);

    // The record's table and the table's record seats.
    static MatchRecord HeadOf(const Table& table, const model::MatchState& start, const model::RuleSet& rules);
    // The table a record was played at; nothing (and `error`) for a level this game does not know.
    static std::optional<Table> TableOf(const MatchRecord& record, std::string& error);

private:
    void Hook(RecordedBoard& board);
    void Rolled(const RecordedBoard& board, const model::RollOutcome& roll);
    void Moved(const RecordedBoard& board, const model::Outcome& move);
    void Check(const RecordedBoard& board);
    void Save();
    // Writes a save that waits, which is made from the journal, before the journal goes or is replaced.
    void Settle();
    void Forget();  // the journal goes; what is on disk is the last record saved

    RecordStore store_;
    std::optional<MatchJournal> journal_;
    // What a save that waits writes: the journal where it stood at the last save. Moves made since are not
    // in it (the board may yet turn out to have left them), and the journal only adds moves until the next
    // save or Settle.
    MatchJournal::Mark saved_;
    const RecordedBoard* board_ = nullptr;
    uint64_t generation_ = 0;  // hooks of a board that was detached do nothing
    std::shared_ptr<MatchRecorder*> self_;
};

}  // namespace match
