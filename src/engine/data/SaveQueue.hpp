#pragma once

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file saves (AtomicFile::Write, so never torn) that a burst cannot turn into one disk write per step.
// A save is written at once unless the same file was written less than `gap` ago; its bytes then wait, replaced
// by any newer save of that file, until the gap has passed (Poll) or someone needs the file (Flush, Drop).
// Nobody playing saves twice within a gap that short, so a played game writes every save at the moment it is
// made; a run that plays faster than anyone can look (a headless script, a benchmark) writes each file some
// fifty times a second instead of after every roll and move. Main thread only.
class SaveQueue {
public:
    static constexpr double DefaultGap = 0.02;  // seconds
    static constexpr double Never = std::numeric_limits<double>::infinity();
    using Clock = std::function<double()>;  // seconds on a steady clock
    // Told how a write went, on the thread that calls Save, Poll or Flush. A save replaced before it was
    // written is never told: the one that replaced it is.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // No clock: the process's steady clock. A gap of 0 writes every save at once.
    explicit SaveQueue(double gapSeconds = DefaultGap, Clock clock = {});
    ~SaveQueue();  // writes what still waits
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Makes the bytes when they are written (a save that waits and is replaced costs nothing).
    using Bytes = std::function<std::string()>;

    // Writes now or holds the bytes; `done` runs within this call when the write is made now.
    // False when a write made now failed.
    bool Save(const std::filesystem::path& file, std::string bytes, Done done = {});
    // The same, with bytes made only when they are written: `make` must stay callable until then, which is at
    // the latest the next Flush of the file.
    bool Save(const std::filesystem::path& file, Bytes make, Done done = {});
    // Writes now whatever the gap, in place of anything waiting for the file; false and `error` on failure.
    [[nodiscard]] bool WriteNow(const std::filesystem::path& file, std::string_view bytes, std::string& error);
    // Writes what has waited long enough; the engine calls it at the end of every frame.
    void Poll();
    // Writes what waits for `file` (every file without an argument), before the file is read or moved.
    // False when a write failed (its Done has been told).
    bool Flush(const std::filesystem::path& file);
    bool Flush();
    // Forgets what waits for `file` (it is about to be removed): nothing is written, nobody is told.
    void Drop(const std::filesystem::path& file);

    bool Waiting(const std::filesystem::path& file) const;
    // Seconds until the next waiting save is due; Never when nothing waits.
    double DueIn() const;

private:
    struct Entry {
        std::filesystem::path file;
        double lastWrite = -Never;
        Bytes waiting;  // empty: nothing waits
        Done done;
    };
    Entry& EntryFor(const std::filesystem::path& file);
    Entry* Find(const std::filesystem::path& file);
    const Entry* Find(const std::filesystem::path& file) const;
    bool AnyWaiting() const;
    bool Write(Entry& e);  // writes e.waiting, tells its Done
    bool WriteFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

    double gap_;
    Clock clock_;
    std::vector<Entry> entries_;  // a handful of files: a vector beats a map
};

}  // namespace engine
