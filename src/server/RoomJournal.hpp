#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/RoomEntry.hpp"

namespace server {

// The rooms' journal: one append-only file for every room of the server (one file per room would cost an open
// file each, which the connections need). A line is written with one write() before its outcome is sent, so it
// outlives a killed process; Sync() makes it outlive the machine too. A torn last line is ignored on reading.
class RoomJournal {
public:
    ~RoomJournal();
    // Reads what an earlier run left (rooms in the order they were made, entries in order), then starts a
    // fresh file holding only `keep` of them, written and synced before anything new is appended.
    using Rooms = std::vector<std::pair<std::string, std::vector<RoomEntry>>>;
    [[nodiscard]] bool Open(const std::filesystem::path& file, Rooms& found, std::string& error);
    [[nodiscard]] bool Rewrite(const Rooms& keep, std::string& error);
    [[nodiscard]] bool Append(std::string_view code, const RoomEntry& entry);
    // Synced at once (at a stop) and, once Open, every second on a thread of its own: an fdatasync can take
    // milliseconds, which the rooms' thread must not wait for.
    void Sync();
    uint64_t Appended() const { return appended_; }

private:
    void StopSyncing();

    std::thread syncer_;
    std::mutex syncMutex_;
    std::condition_variable syncWake_;
    bool syncStop_ = false;
    std::filesystem::path file_;
    int fd_ = -1;
    uint64_t appended_ = 0;
    std::string line_;
};

}  // namespace server
