/*
 * Keeps the entries of the server's rooms in one append-only file. Open reads the previous run's
 * entries but leaves nothing open for writing; Rewrite then replaces the file with the kept rooms,
 * opens it for appending and starts the syncing thread. Until Rewrite succeeds, Append returns
 * false. The descriptor fd_ doubles as the state: -1 means no entry can be written.
 */
#include "server/RoomJournal.hpp"

#include <cerrno>
#include <fstream>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

#include "engine/data/AtomicFile.hpp"

namespace server {
namespace {

// write() may take only part of the bytes, so the rest is offered again until none is left. A
// signal before anything was written is retried; a result of 0 counts as failure, which keeps the
// loop from spinning.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

RoomJournal::~RoomJournal() {
    // The thread holds its own copy of the descriptor, so it must be gone before the close.
    StopSyncing();
    if (fd_ >= 0) {
        ::fdatasync(fd_);
        ::close(fd_);
    }
}

bool RoomJournal::Open(const std::filesystem::path& file, Rooms& found, std::string& error) {
    file_ = file;
    std::ifstream in(file, std::ios::binary);
    // Maps a room code to its position in found, which keeps the rooms in the order of their heads
    // while their entries lie interleaved in the file. An entry whose code has had no head is
    // dropped.
    std::unordered_map<std::string, size_t> index;
    std::string line;
    while (in && std::getline(in, line)) {
        if (in.eof()) break;  // no line end: a write the kill cut short
        auto decoded = RoomEntry::Decode(line);
        if (!decoded) continue;
        auto it = index.find(decoded->code);
        if (decoded->entry.kind == RoomEntry::Kind::Head) {
            if (it != index.end()) continue;  // a code is made once
            index.emplace(decoded->code, found.size());
            found.push_back({decoded->code, {std::move(decoded->entry)}});
        } else if (it != index.end()) {
            found[it->second].second.push_back(std::move(decoded->entry));
        }
    }
    (void)error;
    return true;
}

void RoomJournal::StopSyncing() {
    if (!syncer_.joinable()) return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // test of it and its wait.
        std::lock_guard<std::mutex> lock(syncMutex_);
        syncStop_ = true;
    }
    syncWake_.notify_all();
    syncer_.join();
    // Reset so that a thread started by a later Rewrite does not stop at once; with the old one
    // joined, no lock is needed.
    syncStop_ = false;
}

bool RoomJournal::Rewrite(const Rooms& keep, std::string& error) {
    StopSyncing();
    std::string text;
    for (const auto& [code, entries] : keep)
        for (const RoomEntry& e : entries) text += RoomEntry::Encode(code, e) + '\n';
    if (fd_ >= 0) ::close(fd_);
    // Stays -1 if the write or the open below fails, so Append refuses.
    fd_ = -1;
    if (!engine::AtomicFile::Write(file_, text, error)) return false;
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + file_.string() + " to append";
        return false;
    }
    // wait_for returns false after a second without a stop, which leads to a sync, and true once
    // syncStop_ is set, which ends the thread. The mutex is held during fdatasync, but Append does
    // not take it.
    syncer_ = std::thread([this, fd = fd_] {
        std::unique_lock<std::mutex> lock(syncMutex_);
        while (!syncWake_.wait_for(lock, std::chrono::seconds(1), [this] { return syncStop_; })) ::fdatasync(fd);
    });
    return true;
}

bool RoomJournal::Append(std::string_view code, const RoomEntry& entry) {
    if (fd_ < 0) return false;
    line_ = RoomEntry::Encode(code, entry);
    line_ += '\n';
    // The length to return to if the write fails: with 500 bytes in the file and 30 of 80 new ones
    // written, the file is cut back to 500.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (!WriteAll(fd_, line_)) {
        // A line cut short (a full disk) goes, so the next one is not glued to it and read as one damaged line.
        if (end >= 0 && ::ftruncate(fd_, end) != 0) {
            ::close(fd_);
            fd_ = -1;  // the tail cannot be mended: refuse every later intent rather than append after it
        }
        return false;
    }
    ++appended_;
    return true;
}

void RoomJournal::Sync() {
    if (fd_ >= 0) ::fdatasync(fd_);
}

}  // namespace server
