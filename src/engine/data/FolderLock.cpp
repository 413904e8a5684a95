/*
 * Takes an exclusive lock on a file inside a folder and ties it to the life of one object. The
 * constructor makes the folder, opens the file and tries the lock, and keeps the descriptor only
 * when the lock is held. Moving hands over the descriptor, so one object at a time closes it.
 */
#include "engine/data/FolderLock.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/data/AtomicFile.hpp"

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    if (!AtomicFile::MakeFolder(folder, error_)) return;
    const std::filesystem::path file = folder / FileName;
    // Never follows a link: the lock file is ours, and a link could point anywhere.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        error_ = "cannot open " + file.string() + ": " + std::generic_category().message(errno);
        return;
    }
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::Held;
            return;
        }
        // A signal may interrupt the call; only that case is tried again.
        if (errno != EINTR) break;
    }
    // Copied at once, since building the message or closing the descriptor may change errno.
    const int err = errno;
    if (err == EWOULDBLOCK) {
        state_ = State::Busy;
    } else {
        error_ = "cannot lock " + file.string() + ": " + std::generic_category().message(err);
    }
    Release();
}

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(other.fd_), state_(other.state_), error_(std::move(other.error_)) {
    other.fd_ = -1;
    other.state_ = State::Unlocked;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and lose the lock.
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        state_ = other.state_;
        error_ = std::move(other.error_);
        other.fd_ = -1;
        other.state_ = State::Unlocked;
    }
    return *this;
}

void FolderLock::Release() {
    // Closing the last descriptor of the open file drops the lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
