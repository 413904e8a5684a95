/*
 * Checks that one holder at a time can own a data folder, reading the outcome from GetState: Held,
 * Busy while another has it, or Unlocked when no lock could be taken. A hold ends with its object
 * or its process, so the tests leave a scope or kill a child to see the folder come free.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/FolderLock.hpp"
#include "support/TestEngine.hpp"

using engine::FolderLock;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(FolderLockTest, ASecondHolderIsToldTheFolderIsBusyUntilTheFirstLetsGo) {
    TempDir dir;
    const fs::path folder = dir.Path() / "new" / "data";  // made when missing
    {
        FolderLock first(folder);
        ASSERT_EQ(first.GetState(), FolderLock::State::Held) << first.Error();
        // flock belongs to the open file, so a second open in the same process stands for another copy.
        FolderLock second(folder);
        EXPECT_EQ(second.GetState(), FolderLock::State::Busy);
        // From here the hold must live in moved: second never got the lock, so the next attempt
        // finds the folder busy only if the move kept it.
        FolderLock moved = std::move(first);
        EXPECT_EQ(FolderLock(folder).GetState(), FolderLock::State::Busy) << "a moved lock is still held";
    }
    EXPECT_EQ(FolderLock(folder).GetState(), FolderLock::State::Held);
}

TEST(FolderLockTest, AKilledHolderNeverKeepsTheNextCopyOut) {
    TempDir dir;
    int ready[2];
    // The child sends one byte after trying the lock. The parent's read blocks until then, so it
    // cannot probe the folder too early.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock lock(dir.Path());
        const char held = lock.GetState() == FolderLock::State::Held ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(dir.Path()).GetState(), FolderLock::State::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // No destructor ran in the killed child; the kernel dropped its flock when it closed the
    // process's descriptors, which waitpid has waited for.
    EXPECT_EQ(FolderLock(dir.Path()).GetState(), FolderLock::State::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLockTest, AFolderThatCannotBeMadeLeavesNoLockAndSaysWhy) {
    // /dev/null is a device, so no folder can be made beneath it, not even by root.
    FolderLock lock("/dev/null/data");
    EXPECT_EQ(lock.GetState(), FolderLock::State::Unlocked);
    EXPECT_NE(lock.Error().find("/dev/null"), std::string::npos) << lock.Error();
}

TEST(FolderLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    TempDir dir, elsewhere;
    // The link dangles, so opening it with creation allowed would make target in the other folder.
    fs::create_symlink(elsewhere.Path() / "target", dir.Path() / FolderLock::FileName);
    FolderLock lock(dir.Path());
    EXPECT_EQ(lock.GetState(), FolderLock::State::Unlocked);
    EXPECT_FALSE(fs::exists(elsewhere.Path() / "target")) << "nothing is created through the link";
}

}  // namespace
