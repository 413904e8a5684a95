#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One running copy per data folder: an advisory lock (flock) on "instance.lock" in the folder, held for as long
// as this object lives. The kernel drops it when the process ends, however it ends, so a crashed copy never
// keeps the next one out. Two copies saving into one folder would overwrite each other's records unseen.
class FolderLock {
public:
    enum class State {
        Held,     // this process holds the lock
        Busy,     // another process holds it
        Unlocked  // no lock could be made (a read-only or missing folder): saving there fails on its own
    };
    static constexpr const char* FileName = "instance.lock";

    FolderLock() = default;
    // Makes the folder when it is missing and tries the lock once, without waiting.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state_; }
    // Why the lock could not be made (Unlocked), naming the path.
    const std::string& Error() const { return error_; }

private:
    void Release();
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string error_;
};

}  // namespace engine
