/*
 * Holds back whole-file writes so that a burst of saves to one file does not reach the disk each
 * time. Save puts the newest bytes in the file's entry and either writes at once or leaves them
 * for Poll, Flush or the destructor. Those all go through Write, while WriteNow ignores the gap,
 * and both end in WriteFile, which stamps the entry's time. Entries are kept for the queue's whole
 * life, since that time decides the next wait.
 */
#include "engine/data/SaveQueue.hpp"

#include <algorithm>
#include <chrono>

#include "engine/data/AtomicFile.hpp"

namespace engine {

SaveQueue::SaveQueue(double gapSeconds, Clock clock) : gap_(gapSeconds > 0 ? gapSeconds : 0), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

// Done callbacks still run here, so what they captured must outlive the queue.
SaveQueue::~SaveQueue() { (void)Flush(); }

SaveQueue::Entry* SaveQueue::Find(const std::filesystem::path& file) {
    for (Entry& e : entries_)
        if (e.file == file) return &e;
    return nullptr;
}

const SaveQueue::Entry* SaveQueue::Find(const std::filesystem::path& file) const {
    for (const Entry& e : entries_)
        if (e.file == file) return &e;
    return nullptr;
}

// The reference holds only until another file is added, as entries_ may then reallocate. A new
// entry starts at minus infinity, so its first save has waited long enough whatever the clock
// reads.
SaveQueue::Entry& SaveQueue::EntryFor(const std::filesystem::path& file) {
    if (Entry* e = Find(file)) return *e;
    entries_.push_back({file, -Never, {}, {}});
    return entries_.back();
}

// Only a write that landed makes the next one wait: after a failure, every save tries again at once and says
// how it went.
bool SaveQueue::WriteFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const bool ok = AtomicFile::WriteRemakingFolder(file, bytes, error);
    if (Entry* e = Find(file); e && ok) e->lastWrite = clock_();
    return ok;
}

bool SaveQueue::Write(Entry& e) {
    // Taken out first: the Done may save again, and may grow the list this entry lives in.
    const std::filesystem::path file = e.file;
    const Bytes make = std::move(e.waiting);
    const Done done = std::move(e.done);
    e.waiting = {};
    e.done = {};
    std::string error;
    const bool ok = WriteFile(file, make(), error);
    if (done) done(ok, error);
    return ok;
}

bool SaveQueue::Save(const std::filesystem::path& file, std::string bytes, Done done) {
    // Made once, when written: the bytes can move out.
    return Save(file, Bytes([bytes = std::move(bytes)]() mutable { return std::move(bytes); }), std::move(done));
}

bool SaveQueue::Save(const std::filesystem::path& file, Bytes make, Done done) {
    Entry& e = EntryFor(file);
    e.waiting = std::move(make);
    e.done = std::move(done);
    // With a gap of 0.02 and a last write at 10.00, a save at 10.01 waits and returns true, and
    // one at 10.03 is written.
    return clock_() - e.lastWrite < gap_ || Write(e);
}

bool SaveQueue::WriteNow(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    Entry& e = EntryFor(file);
    e.waiting = {};
    e.done = {};
    return WriteFile(file, bytes, error);
}

bool SaveQueue::AnyWaiting() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return static_cast<bool>(e.waiting); });
}

void SaveQueue::Poll() {
    if (!AnyWaiting()) return;  // every frame asks: most have nothing to write, and need no clock
    const double now = clock_();
    // By index, with the size read anew, because a Done may add entries.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].waiting && now - entries_[i].lastWrite >= gap_) (void)Write(entries_[i]);
}

bool SaveQueue::Flush(const std::filesystem::path& file) {
    Entry* e = Find(file);
    return !e || !e->waiting || Write(*e);
}

bool SaveQueue::Flush() {
    bool ok = true;
    // Write stands before ok, so one failure does not keep the later files from being written.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].waiting) ok = Write(entries_[i]) && ok;
    return ok;
}

void SaveQueue::Drop(const std::filesystem::path& file) {
    if (Entry* e = Find(file)) {
        e->waiting = {};
        e->done = {};
    }
}

bool SaveQueue::Waiting(const std::filesystem::path& file) const {
    const Entry* e = Find(file);
    return e && static_cast<bool>(e->waiting);
}

double SaveQueue::DueIn() const {
    double in = Never;
    if (!AnyWaiting()) return in;
    const double now = clock_();
    for (const Entry& e : entries_)
        if (e.waiting) in = std::min(in, std::max(0.0, e.lastWrite + gap_ - now));
    return in;
}

}  // namespace engine
