#include "server/RoomJournal.hpp"

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

server::RoomEntry Seated(int32_t seat, std::string name) {
    server::RoomEntry e;
    e.kind = server::RoomEntry::Kind::Seat;
    e.seat = seat;
    e.name = std::move(name);
    e.tokenHash = std::string(64, 'a');
    return e;
}

// A line the disk could take only part of is cut back, so the lines after it read as they were written.
TEST(RoomJournalTest, ALineCutShortByAFullDiskLeavesNoTornTailForTheNextLine) {
    const fs::path dir = fs::temp_directory_path() / ("room-journal-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "rooms.log";
    server::RoomJournal::Rooms found;
    std::string error;
    {
        server::RoomJournal journal;
        ASSERT_TRUE(journal.Open(file, found, error)) << error;
        server::RoomEntry head;
        head.seed = 7;
        ASSERT_TRUE(journal.Rewrite({{"ABCDEF", {head}}}, error)) << error;
        ASSERT_TRUE(journal.Append("ABCDEF", Seated(0, "first")));

        // The file may grow by a few bytes only: the next write is cut short, as on a full disk.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old;
        tight.rlim_cur = static_cast<rlim_t>(fs::file_size(file) + 10);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        const bool cut = journal.Append("ABCDEF", Seated(1, std::string(16, 'x')));
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, sigxfsz);
        EXPECT_FALSE(cut) << "a line the disk did not take is refused";

        EXPECT_TRUE(journal.Append("ABCDEF", Seated(2, "third")));
        journal.Sync();
    }
    server::RoomJournal again;
    found.clear();
    ASSERT_TRUE(again.Open(file, found, error)) << error;
    ASSERT_EQ(found.size(), 1u);
    const auto& entries = found[0].second;
    ASSERT_EQ(entries.size(), 3u) << "the head, the first seat and the third: the cut line is gone, not glued";
    EXPECT_EQ(entries[1].name, "first");
    EXPECT_EQ(entries[2].seat, 2);
    EXPECT_EQ(entries[2].name, "third");
    fs::remove_all(dir);
}

}  // namespace
