#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "match/record/MatchRecord.hpp"
#include "match/record/RecordText.hpp"

namespace engine {
class SaveQueue;
}

namespace match {

// The match records in the data folder, beside the preferences, under fixed names: nothing read from a record or
// from outside ever becomes part of a path. "match.json" is the match in progress, written after every roll and
// move; "last-match.json" the last one that was finished. Every write replaces the file atomically (temporary file,
// flush, rename), so a kill at any moment leaves the old record or the new one, never a torn one. The saves go
// through a save queue, so that a match played faster than anyone watches does not write after every step.
class RecordStore {
public:
    static constexpr std::string_view FileName = "match.json";
    static constexpr std::string_view LastFileName = "last-match.json";
    // What the home view says when the record was bad.
    static constexpr std::string_view SetAsideMessage = "The saved match could not be read and was set aside";
    // The same when it could not be moved either (a read-only folder): it stays where it is, unused.
    static constexpr std::string_view UnreadMessage = "The saved match could not be read";
    // The lasting sign while the match in progress cannot be written.
    static constexpr std::string_view NotSavedMessage = "This match is not being saved";

    // Saves through the running engine's queue when there is one: every store of the process then reads what
    // another one saved, however recently.
    explicit RecordStore(std::filesystem::path folder);
    // nullptr: every save is written at once.
    RecordStore(std::filesystem::path folder, engine::SaveQueue* saves);
    ~RecordStore();  // writes a save made by a Source that still waits
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    struct Loaded {
        std::optional<MatchRecord> record;  // an unfinished match that can be continued
        bool setAside = false;              // the file was bad and has been moved out of the way
        bool unreadable = false;            // the file was bad (set aside or, when it could not be, left)
        std::string problem;                // why, for the log and the tests
    };
    // Returns a phrase when a record that parses is still unusable (one that does not replay to its digest).
    using Check = std::function<std::string(const MatchRecord&)>;

    // Reads the match in progress. A file that cannot be read, does not parse or fails `check` is renamed to
    // "match.json.corrupt-<unix time>" (kept, never deleted) with one warning line. A finished record found
    // there (the game stopped between two steps of Finish) becomes the last match.
    Loaded LoadCurrent(const Check& check = {});

    // False when the record could not be written; a save that waits in the queue and fails later says so in
    // the log.
    [[nodiscard]] bool Save(const MatchRecord& record);
    // The same, with the record made only when it is written (a save that waits and is replaced costs nothing):
    // at once, or at the latest at the next Flush of the file or this store's end. Until then `record` must
    // stay callable and give the match as it stands; whoever gives it calls Flush before that no longer holds.
    using Source = std::function<MatchRecord()>;
    [[nodiscard]] bool Save(Source record);
    // Writes a save of the match in progress that still waits; false when that write failed (it is logged).
    bool Flush();
    // Keeps a finished match as the last match; there is then no match to continue.
    [[nodiscard]] bool Finish(const MatchRecord& record);
    // Drops the match in progress (a new one begins).
    [[nodiscard]] bool Clear();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path CurrentFile() const { return folder_ / FileName; }
    std::filesystem::path LastFile() const { return folder_ / LastFileName; }

    // Moves the match in progress out of the way ("match.json.corrupt-<unix time>"), with one log line that
    // says `problem`; true when it was kept.
    bool SetAside(const std::string& problem);

    // Why the last write of the match in progress failed; empty once a write lands again. Process-wide: every
    // store of the process writes the same file.
    static const std::string& SaveProblem();
    // Told on the main thread each time the answer changes (a failure, or the first write that lands after).
    using SaveWatcher = std::function<void(const std::string& problem)>;
    static void SetSaveWatcher(SaveWatcher watcher);

    // Reads and parses any record file (a player's own, for a replay); `error` names the file and the fault.
    static std::optional<MatchRecord> ReadFile(const std::filesystem::path& file, std::string& error);

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::SaveQueue> own_;  // when no queue was given
    engine::SaveQueue* saves_;
    RecordText text_;  // the match in progress is saved after every roll and move
    Source source_;    // what the last save by a Source makes the record from
};

}  // namespace match
