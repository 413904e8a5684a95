/*
 * Exercises a store that keeps the match in progress in match.json and the last finished match in
 * a second file, using real files in a temporary folder. Tests bring the folder into some state
 * through Save, Finish, Clear or raw bytes, then look at what LoadCurrent returns and at what is
 * left on disk. Both matter because loading also changes the folder: it moves a bad record aside,
 * turns a finished one into the last match and removes temporary files. Where log lines are
 * counted, the LogCapture starts just before the calls under test, so that the setup adds none.
 */
#include "match/record/RecordStore.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/data/AtomicFile.hpp"
#include "engine/data/SaveQueue.hpp"
#include "support/TestEngine.hpp"

namespace {

using match::MatchRecord;
using match::RecordStore;
using testing_support::TempDir;
namespace fs = std::filesystem;

// The match is left unfinished, and tests that need a finished one set the flag themselves. The
// digest is plain text that is not worked out from the moves; a LoadCurrent without a check still
// accepts it.
MatchRecord Sample() {
    MatchRecord r;
    r.seats = {{1, false, "", "Player 1"}, {3, false, "", "Player 2"}};
    r.seed = 77;
    r.moves = {{6, 0}, {2, 0}};
    r.digest = "0123456789abcdef";
    return r;
}

// Binary mode keeps newlines untranslated, so the file holds exactly these bytes. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before the caller goes
// on.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not an error, so callers check separately
// that the file is there.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files beside the record whose names start with "match.json.corrupt-".
std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    // The iterator does not go into subfolders, so a folder that was moved aside counts as one
    // entry. Its order is unspecified, which is why callers use the first entry only after
    // asserting that there is exactly one. The rfind from position 0 is a test for the prefix.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("match.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

TEST(RecordStoreTest, NoRecordIsNoMatchAndNoComplaint) {
    TempDir dir;
    // Capturing starts before the store is built, so a complaint from its constructor would count
    // as well.
    engine::LogCapture log;
    RecordStore store(dir.Path());
    const auto loaded = store.LoadCurrent();
    EXPECT_FALSE(loaded.record);
    EXPECT_FALSE(loaded.setAside);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RecordStoreTest, ASavedMatchLoadsBackUnderItsFixedName) {
    TempDir dir;
    // This folder does not exist yet, so Save has to create it before it can write.
    RecordStore store(dir.Path() / "new folder");
    ASSERT_TRUE(store.Save(Sample()));
    EXPECT_TRUE(fs::exists(dir.Path() / "new folder" / "match.json"));
    const auto loaded = store.LoadCurrent();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(*loaded.record, Sample());
}

// A bad record is moved aside byte for byte, the game is told once, and the next start finds nothing to continue.
TEST(RecordStoreTest, ABadRecordIsKeptAsideAndNotOffered) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;  // after the file's path
    };
    const std::string good = MatchRecord::Serialize(Sample());
    // The three cases fail at different depths: no bytes at all, bytes that do not parse because
    // the object is cut off after 40 characters, and sound JSON whose format number, 9, is
    // refused.
    const std::vector<Case> cases = {
        {"empty", "", "is empty"},
        {"cut short", good.substr(0, 40), "is not JSON (damaged or cut short)"},
        {"future", R"({"format":9})", "was written by a newer version of the game (format 9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteText(dir.Path() / "match.json", c.bytes);
        engine::LogCapture log;
        RecordStore store(dir.Path());
        const auto loaded = store.LoadCurrent();
        EXPECT_FALSE(loaded.record);
        EXPECT_TRUE(loaded.setAside);
        EXPECT_EQ(loaded.problem, (dir.Path() / "match.json").string() + " " + c.problem);
        const auto aside = SetAsideFiles(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // Together with the check that match.json is gone, this shows a move and not a rewrite:
        // the damaged bytes stay available unchanged.
        EXPECT_EQ(ReadText(aside[0]), c.bytes);
        EXPECT_FALSE(fs::exists(dir.Path() / "match.json"));
        // The single log line has to carry both the fault and the new file name, so that a reader
        // of the log can find the record that was set aside.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.problem), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(aside[0].filename().string()), std::string::npos);

        // With match.json gone, the second load ends like a first start. A setAside of true here
        // would mean that the old fault is reported again.
        const auto next = store.LoadCurrent();
        EXPECT_FALSE(next.record);
        EXPECT_FALSE(next.setAside);
    }
}

TEST(RecordStoreTest, ARecordTheReplayRefusesIsSetAsideToo) {
    TempDir dir;
    RecordStore store(dir.Path());
    ASSERT_TRUE(store.Save(Sample()));
    engine::LogCapture log;
    // The file itself reads well, so only the check passed in can refuse it. The text it returns
    // is the reason, and it ends up in problem after the path, in the same form as a fault found
    // while reading.
    const auto loaded =
        store.LoadCurrent([](const MatchRecord&) { return std::string("does not replay to its digest"); });
    EXPECT_FALSE(loaded.record);
    EXPECT_TRUE(loaded.setAside);
    EXPECT_EQ(loaded.problem, (dir.Path() / "match.json").string() + " does not replay to its digest");
    EXPECT_EQ(SetAsideFiles(dir.Path()).size(), 1u);
}

TEST(RecordStoreTest, RecordsSetAsideInOneSecondAllStay) {
    TempDir dir;
    RecordStore store(dir.Path());
    // Three rounds run so quickly that they normally share one second. If the name set aside
    // depended on that second alone, a later record would replace an earlier one and the count
    // below would be less than 3.
    for (int i = 0; i < 3; ++i) {
        WriteText(dir.Path() / "match.json", "broken " + std::to_string(i));
        EXPECT_TRUE(store.LoadCurrent().setAside);
    }
    EXPECT_EQ(SetAsideFiles(dir.Path()).size(), 3u);
}

TEST(RecordStoreTest, AFolderInThePlaceOfTheRecordIsMovedAsideNotEntered) {
    TempDir dir;
    fs::create_directory(dir.Path() / "match.json");
    // The file inside proves that the folder is moved with its contents and not emptied or
    // replaced.
    WriteText(dir.Path() / "match.json" / "inside", "kept");
    RecordStore store(dir.Path());
    const auto loaded = store.LoadCurrent();
    EXPECT_FALSE(loaded.record);
    EXPECT_TRUE(loaded.setAside);
    const auto aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0] / "inside"), "kept");
}

TEST(RecordStoreTest, AFinishedMatchIsKeptAsTheLastOneAndNotContinued) {
    TempDir dir;
    RecordStore store(dir.Path());
    MatchRecord r = Sample();
    ASSERT_TRUE(store.Save(r));
    r.finished = true;
    ASSERT_TRUE(store.Finish(r));
    EXPECT_FALSE(fs::exists(store.CurrentFile()));
    std::string error;
    // ReadFile is static and takes any path, so the last match is checked straight from disk. The
    // error text is there to explain a failed assertion.
    const auto last = RecordStore::ReadFile(store.LastFile(), error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(*last, r);
    EXPECT_FALSE(store.LoadCurrent().record);
}

// Stopped between the two steps of Finish: the finished record still becomes the last match.
TEST(RecordStoreTest, AFinishedRecordLeftInPlaceBecomesTheLastMatch) {
    TempDir dir;
    RecordStore store(dir.Path());
    MatchRecord r = Sample();
    r.finished = true;
    // Saving a record already marked as finished produces the state of an interrupted Finish: the
    // finished match still sits in match.json.
    ASSERT_TRUE(store.Save(r));
    EXPECT_FALSE(store.LoadCurrent().record);
    EXPECT_FALSE(fs::exists(store.CurrentFile()));
    std::string error;
    EXPECT_TRUE(RecordStore::ReadFile(store.LastFile(), error));
}

TEST(RecordStoreTest, AStrayTemporaryFileOfAnInterruptedSaveIsRemoved) {
    TempDir dir;
    RecordStore store(dir.Path());
    ASSERT_TRUE(store.Save(Sample()));
    // TempPath gives the name the atomic writer itself uses, while match.json.tmp is a second,
    // fixed name. Both get half a record, and loading must remove both and still return the
    // complete one.
    const fs::path mine = engine::AtomicFile::TempPath(dir.Path() / "match.json");
    for (const fs::path& stray : {dir.Path() / "match.json.tmp", mine}) WriteText(stray, "{\"format\":1,\"se");
    const auto loaded = store.LoadCurrent();
    ASSERT_TRUE(loaded.record);
    EXPECT_FALSE(fs::exists(dir.Path() / "match.json.tmp"));
    EXPECT_FALSE(fs::exists(mine));
}

TEST(RecordStoreTest, ClearingDropsTheMatchInProgressButNotTheLastOne) {
    TempDir dir;
    RecordStore store(dir.Path());
    MatchRecord done = Sample();
    done.finished = true;
    // Finish comes before Save so that both files exist when Clear runs; otherwise the test could
    // not show that it spares the last match.
    ASSERT_TRUE(store.Finish(done));
    ASSERT_TRUE(store.Save(Sample()));
    ASSERT_TRUE(store.Clear());
    EXPECT_FALSE(store.LoadCurrent().record);
    EXPECT_TRUE(fs::exists(store.LastFile()));
    EXPECT_TRUE(store.Clear());  // nothing to clear is no failure
}

TEST(RecordStoreTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldRecord) {
    TempDir dir;
    RecordStore store(dir.Path());
    ASSERT_TRUE(store.Save(Sample()));
    // The temporary file's name is taken by a folder, so the write fails before anything is replaced.
    const fs::path tmp = engine::AtomicFile::TempPath(dir.Path() / "match.json");
    fs::create_directory(tmp);
    engine::LogCapture log;
    MatchRecord next = Sample();
    next.moves.push_back({5, 0});
    EXPECT_FALSE(store.Save(next));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(tmp.filename().string()), std::string::npos);
    // The blocking folder is taken away first, so the load below deals with the record alone. It
    // must find two moves, not the three of the failed save.
    fs::remove(tmp);
    const auto loaded = store.LoadCurrent();
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(*loaded.record, Sample());
}

// Saves that wait in a queue (a match played faster than anyone watches): whoever reads the record meets the
// newest, and a save overtaken by a finish or a clear never lands afterwards.
TEST(RecordStoreTest, AQueuedSaveIsWhatEveryStoreReadsAndNeverOutlivesAFinishOrAClear) {
    TempDir dir;
    // The queue reads its time from this variable, so time stands still until the test moves it.
    // Two saves at the same moment therefore leave the newer one waiting, which is why each round
    // below saves twice.
    double now = 100;
    engine::SaveQueue queue(1.0, [&now] { return now; });
    RecordStore store(dir.Path(), &queue);
    MatchRecord first = Sample(), second = Sample();
    second.moves.push_back({5, 0});
    ASSERT_TRUE(store.Save(first));
    ASSERT_TRUE(store.Save(second));
    ASSERT_TRUE(queue.Waiting(store.CurrentFile()));
    // This second store shares only the folder and the queue with the first, so the newer record
    // must come from the queue and not from memory held by one store.
    const auto loaded = RecordStore(dir.Path(), &queue).LoadCurrent();  // as the home view reads it
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(*loaded.record, second);

    // Ten is well beyond the 1.0 given to the queue, so Poll would write a save that was still
    // waiting. If Clear or Finish had not dropped it, match.json would come back here.
    const auto settle = [&] {
        now += 10;
        queue.Poll();
    };
    ASSERT_TRUE(store.Save(first));
    ASSERT_TRUE(store.Save(second));
    ASSERT_TRUE(store.Clear());
    settle();
    EXPECT_FALSE(fs::exists(store.CurrentFile()));

    ASSERT_TRUE(store.Save(first));
    ASSERT_TRUE(store.Save(second));
    MatchRecord done = second;
    done.finished = true;
    ASSERT_TRUE(store.Finish(done));
    settle();
    EXPECT_FALSE(fs::exists(store.CurrentFile()));
    std::string error;
    const auto last = RecordStore::ReadFile(store.LastFile(), error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(*last, done);
}

// The same error string goes into both calls and is compared whole after the second, so ReadFile
// must replace its contents and not append. The text {} is valid JSON, which makes the missing
// format the fault.
TEST(RecordStoreTest, ReadingAPlayersFileNamesItAndItsFault) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(RecordStore::ReadFile(dir.Path() / "nothing.json", error));
    EXPECT_NE(error.find("nothing.json"), std::string::npos);
    WriteText(dir.Path() / "odd.json", "{}");
    EXPECT_FALSE(RecordStore::ReadFile(dir.Path() / "odd.json", error));
    EXPECT_EQ(error, (dir.Path() / "odd.json").string() + " has no format version");
}

}  // namespace
