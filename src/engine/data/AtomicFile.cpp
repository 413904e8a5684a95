/*
 * Does whole-file work through POSIX calls and turns errno into messages that name the path. Write
 * fills a temporary beside the target and renames it into place, while WriteNew opens the target
 * itself; both go through FillAndSync and end with SyncFolder. TempPath builds the temporary's
 * name and RemoveStaleTemps takes it apart again, so the two must change together.
 */
#include "engine/data/AtomicFile.hpp"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/data/Fd.hpp"
#include "engine/data/InputFile.hpp"

namespace engine {
namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::generic_category().message(err);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it was given, so the loop goes on from what is done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal came before any byte was written; the same call is simply made again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes, flushes to disk and closes an already opened file; on failure errno tells why.
bool FillAndSync(Fd& fd, std::string_view bytes) {
    if (!WriteAll(fd.Get(), bytes)) return false;
    // The content must reach the disk before Write renames the file, or a crash could leave the
    // new name on incomplete data.
    if (::fsync(fd.Get()) != 0) return false;
    // Some file systems report a failed write only on close, so its result counts too.
    return fd.Close() == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare "save.json" has an empty parent, which cannot be opened as a folder; "." can.
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes a rename durable. Some file systems cannot fsync a folder; the rename itself still happened.
void SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) ::fsync(dir.Get());
}

}  // namespace

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& file) {
    // It stays in the target's folder because rename cannot cross file systems.
    auto tmp = file;
    tmp += "." + std::to_string(static_cast<long long>(::getpid())) + ".tmp";
    return tmp;
}

// This process's own temporary is removed as well, so this must not run while the same process is
// saving that file.
void AtomicFile::RemoveStaleTemps(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".";
    constexpr std::string_view suffix = ".tmp";
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), ec)) {
        const std::string name = entry.path().filename().string();
        // The minus one lets prefix and suffix share a dot: for "save", the shortest match is the
        // 8 characters of "save.tmp", 5 + 4 - 1.
        if (name.size() < prefix.size() + suffix.size() - 1 || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        bool stale = name.size() == prefix.size() + suffix.size() - 1;  // "name.tmp", unnumbered
        if (!stale) {
            // What lies between prefix and suffix: "save.412.tmp" has 12 characters, and 12 - 5 -
            // 4 leaves the 3 of "412".
            const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
            long long pid = 0;
            const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
            // from_chars stops at the first character that is no digit, so "save.12x.tmp" fails
            // the end test. Zero and negative numbers must not reach kill, which takes them for
            // process groups.
            if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;  // not ours
            struct stat st {};
            const bool old =
                ::lstat(entry.path().c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > StaleTempSeconds;
            // Signal 0 is not delivered and only tests whether the process exists. ESRCH means it
            // does not; EPERM means it runs under another user, so its file stays until it is old.
            stale = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) || old;
        }
        if (stale) std::filesystem::remove(entry.path(), ec);
    }
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const auto tmp = TempPath(file);
    // A new temporary is open to its owner alone, and the rename carries that mode to the target
    // whatever the replaced file had. O_TRUNC empties a leftover of the same name.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        error = Describe("cannot create", tmp, errno);
        return false;
    }
    if (!FillAndSync(fd, bytes)) {
        // The message is made before unlink, which may overwrite errno.
        error = Describe("cannot write", tmp, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Until this succeeds the old file has not been touched, so a failure at any earlier step
    // leaves it whole.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = Describe("cannot replace", file, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(FolderOf(file));
    return true;
}

bool AtomicFile::WriteNew(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // O_EXCL makes the test and the creation one step: of two processes only one can succeed, and
    // a link of that name, even a dangling one, is refused.
    Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        error = Describe("cannot create", file, errno);
        return false;
    }
    if (!FillAndSync(fd, bytes)) {
        // The open above created this file, so removing it after a failed write loses no earlier
        // content.
        error = Describe("cannot write", file, errno);
        ::unlink(file.c_str());
        return false;
    }
    SyncFolder(FolderOf(file));
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& file, bool& missing, std::string& error,
                                            size_t maxBytes) {
    InputFile::Result r = InputFile::Read(file, maxBytes);
    missing = r.status == InputFile::Status::Missing;
    if (!r.bytes) error = std::move(r.error);
    // bytes is a member of r, not a local of its own, so without the move the content would be
    // copied.
    return std::move(r.bytes);
}

bool AtomicFile::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // Only a plain "not found" counts as absent. Another failure, such as a folder that may not be
    // searched, reports the name as taken.
    return std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

bool AtomicFile::Remove(const std::filesystem::path& file, std::string& error) {
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
    error = Describe("cannot remove", file, errno);
    return false;
}

bool AtomicFile::Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = Describe("cannot move " + from.string() + " to", to, errno);
        return false;
    }
    SyncFolder(FolderOf(to));
    return true;
}

bool AtomicFile::MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(FolderOf(to));
        return true;
    }
    // These two mean that the flag or the call is not supported here. Other errors, EEXIST for a
    // taken name among them, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        error = Describe("cannot move " + from.string() + " to", to, errno);
        return false;
    }
    // The file system has no no-replace rename: a hard link refuses to clobber just the same.
    if (::link(from.c_str(), to.c_str()) != 0 || ::unlink(from.c_str()) != 0) {
        error = Describe("cannot move " + from.string() + " to", to, errno);
        return false;
    }
    SyncFolder(FolderOf(to));
    return true;
}

bool AtomicFile::MakeFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) return true;
    std::filesystem::path partial;
    // "/a/b" is tried as "/", "/a" and "/a/b", so each parent is there before its child.
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // Kept now because the stat below may overwrite errno.
        const int err = errno;
        // A parent we may not create (e.g. "/") can still exist; only a failure on a missing one counts.
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        error = Describe("cannot create folder", partial, err);
        return false;
    }
    struct stat st {};
    // mkdir also answers EEXIST when a plain file has the name, so the result is checked once
    // more. stat follows links, so a link to a folder is accepted.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot use folder " + folder.string() + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace engine
