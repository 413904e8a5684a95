#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/AtomicFile.hpp"
#include "support/TestEngine.hpp"

using engine::AtomicFile;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A pid that surely belongs to no process any more: a child that has been waited for.
pid_t DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFileTest, TheTemporaryNameIsThisProcesssOwn) {
    EXPECT_EQ(AtomicFile::TempPath("dir/prefs.json"),
              fs::path("dir/prefs.json." + std::to_string(::getpid()) + ".tmp"));
}

// Two copies of the game on one data folder: start-up clears what interrupted saves left, never the
// temporary another running copy is writing.
TEST(AtomicFileTest, OnlyStaleTemporariesAreRemoved) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    const std::string live = std::to_string(::getppid());  // our parent runs as long as we do
    struct Case {
        std::string name;
        bool removed;
        bool old = false;
    } cases[] = {
        {"prefs.json.tmp", true},                                     // the unnumbered name of older builds
        {"prefs.json." + std::to_string(::getpid()) + ".tmp", true},  // this process's own
        {"prefs.json." + std::to_string(DeadPid()) + ".tmp", true},   // a copy that has gone
        {"prefs.json." + live + ".tmp", false},                       // a running copy's
        {"prefs.json.1.tmp", true, true},  // left long ago by a pid now running something else
        {"prefs.json.notes.tmp", false},   // not a temporary of ours
        {"prefs.json.bak." + std::to_string(DeadPid()) + ".tmp", false},  // the backup's, cleared on its own
        {"prefs.json", false},
    };
    for (auto& c : cases) {
        WriteBytes(dir.Path() / c.name, "bytes");
        if (c.old)
            fs::last_write_time(dir.Path() / c.name, fs::file_time_type::clock::now() -
                                                         std::chrono::seconds(AtomicFile::StaleTempSeconds + 60));
    }
    AtomicFile::RemoveStaleTemps(file);
    for (const auto& c : cases) EXPECT_EQ(!fs::exists(dir.Path() / c.name), c.removed) << c.name;
}

TEST(AtomicFileTest, AFileOverTheLimitIsRefusedAndOneAtItIsRead) {
    TempDir dir;
    WriteBytes(dir.Path() / "big", std::string(101, 'x'));
    WriteBytes(dir.Path() / "fits", std::string(100, 'x'));
    bool missing = true;
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(dir.Path() / "big", missing, error, 100));
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("larger than 100 bytes"), std::string::npos) << error;
    const auto fits = AtomicFile::Read(dir.Path() / "fits", missing, error, 100);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), 100u);
}

// What a saved match's store asks of the platform: is it there, move it over the last one, take it away.
TEST(AtomicFileTest, ExistsMoveAndRemoveWorkOnTheFilesThemselves) {
    TempDir dir;
    const fs::path current = dir.Path() / "match.json";
    const fs::path last = dir.Path() / "last-match.json";
    std::string error;
    EXPECT_FALSE(AtomicFile::Exists(current));
    fs::create_symlink(dir.Path() / "nowhere", current);
    EXPECT_TRUE(AtomicFile::Exists(current)) << "a dangling link is something there";
    fs::remove(current);

    WriteBytes(current, "new");
    WriteBytes(last, "old");
    ASSERT_TRUE(AtomicFile::Move(current, last, error)) << error;
    EXPECT_FALSE(AtomicFile::Exists(current));
    bool missing = false;
    EXPECT_EQ(AtomicFile::Read(last, missing, error).value_or(""), "new");

    EXPECT_FALSE(AtomicFile::Move(current, last, error)) << "nothing to move";
    EXPECT_NE(error.find("match.json"), std::string::npos) << error;
    EXPECT_TRUE(AtomicFile::Exists(last)) << "a failed move leaves the target alone";

    ASSERT_TRUE(AtomicFile::Remove(last, error)) << error;
    EXPECT_FALSE(AtomicFile::Exists(last));
    EXPECT_TRUE(AtomicFile::Remove(last, error)) << "already gone is no failure";
}

}  // namespace
