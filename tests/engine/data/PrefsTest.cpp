/*
 * Checks Prefs, a typed key-value store kept as prefs.json in one folder, from single values up to
 * processes killed in mid-save. Many tests write through one store and then build another on the
 * same folder, because the constructor does the loading: it clears stray temporaries, refreshes
 * prefs.json.bak from a clean file and sets a damaged one aside. LogCapture shows whether a load
 * went quietly. Parse is also used alone, to see the file as it lies on disk before a constructor
 * can repair it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "support/TestEngine.hpp"
#include "tools/PrefsPattern.hpp"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes on return, so a store built next sees all the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives 0 when the file cannot be looked up. Tests compare inode numbers to tell whether a save
// has put a new file in place.
ino_t Inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Finds the damaged files that a store has set aside. rfind with position 0 matches only at the
// start of the name. The order is whatever the directory yields, so callers expect a single copy
// or sort the contents.
std::vector<fs::path> AsideCopies(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

size_t Count(const LogCapture& log, LogLevel level) {
    size_t n = 0;
    for (const auto& l : log.Lines()) n += l.level == level;
    return n;
}

bool AnyLineContains(const LogCapture& log, const std::string& text) {
    for (const auto& l : log.Lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Picks the setter by the type the variant holds, so one table can drive all three kinds of value;
// whatever is neither int32_t nor float is stored as text.
void Store(Prefs& p, const std::string& key, const Prefs::Value& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int32_t>) p.SetInt(key, x);
            else if constexpr (std::is_same_v<T, float>) p.SetFloat(key, x);
            else p.SetString(key, x);
        },
        v);
}

// Reads `key` with the getter of the type `like` holds, with a default that no case stores.
Prefs::Value Fetch(const Prefs& p, const std::string& key, const Prefs::Value& like) {
    // The numbers are positions in Prefs::Value: 0 for int32_t, 1 for float, the rest text. If the
    // variant's order changes, this switch has to change with it.
    switch (like.index()) {
        case 0: return p.GetInt(key, -7);
        case 1: return p.GetFloat(key, -7.5f);
        default: return p.GetString(key, "<absent>");
    }
}

// Gives each test its own empty folder. File and Backup only build paths; nothing exists there
// until a store or the test itself writes it.
class PrefsTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.json"; }
    fs::path Backup() const { return dir.Path() / "prefs.json.bak"; }
    TempDir dir;
};

// ---- values

TEST_F(PrefsTest, EveryTypeReadsBackFromANewStoreOnTheSameFolder) {
    // The spelled-out types decide which alternative each variant holds. The text with a NUL gives
    // its length of 3, or it would end after the a.
    const std::vector<std::pair<std::string, Prefs::Value>> cases = {
        {"GoldKey", int32_t{5000}},
        {"lowest", std::numeric_limits<int32_t>::min()},
        {"highest", std::numeric_limits<int32_t>::max()},
        {"negative", int32_t{-1}},
        {"BgmVolume", 1.0f},
        {"SfxVolume", 0.8f},
        {"third", 1.0f / 3.0f},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"largest", FLT_MAX},
        {"BgmSwitch", std::string("True")},
        {"blank", std::string()},
        {"chinese", std::string("音效不存在，请提前加载")},
        {"escapes", std::string("quote \" backslash \\ newline \n tab \t")},
        {"nul inside", std::string("a\0b", 3)},
        {"", std::string("an empty key")},
        {"键", int32_t{7}},
    };
    {
        Prefs p(dir.Path());
        for (const auto& [key, v] : cases) Store(p, key, v);
        ASSERT_TRUE(p.Save());
    }
    LogCapture log;
    // A second store shares no memory with the first, so its answers can only come from the file.
    Prefs q(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    for (const auto& [key, v] : cases) EXPECT_EQ(Fetch(q, key, v), v) << "key '" << key << "'";
}

TEST_F(PrefsTest, AbsentKeysAndValuesOfAnotherTypeAnswerTheDefault) {
    Prefs p(dir.Path());
    p.SetInt("i", 3);
    p.SetFloat("f", 2.5f);
    p.SetString("s", "x");

    // Getters never convert: the float 2.5 under f is not cut to 2 but answered with the caller's
    // default, 9. Without a default they answer 0, 0.0f or an empty text.
    EXPECT_EQ(p.GetInt("f", 9), 9);
    EXPECT_EQ(p.GetInt("s", 9), 9);
    EXPECT_EQ(p.GetInt("absent"), 0);
    EXPECT_EQ(p.GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(p.GetFloat("s"), 0.0f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetString("f"), "");
    EXPECT_EQ(p.GetString("absent", "False"), "False");
}

TEST_F(PrefsTest, StoringAKeyWithAnotherTypeReplacesItEverywhere) {
    {
        Prefs p(dir.Path());
        p.SetInt("k", 3);
        // The text has to push the int out. Were k left in both sections, the int would win at the
        // next load, as the KeyInTwoSections case shows.
        p.SetString("k", "now a text");
        EXPECT_EQ(p.GetInt("k", -1), -1);
        ASSERT_TRUE(p.Save());
    }
    const auto parsed = Prefs::Parse(ReadBytes(File()));
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.dropped.empty());  // not left behind in the ints as well
    EXPECT_EQ(Prefs(dir.Path()).GetString("k"), "now a text");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAllSurviveARestart) {
    {
        Prefs p(dir.Path());
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        EXPECT_TRUE(p.HasKey("a"));
        p.DeleteKey("a");
        p.DeleteKey("never there");
        EXPECT_FALSE(p.HasKey("a"));
        ASSERT_TRUE(p.Save());
    }
    // A fresh store, so the deletion must have reached the file and not just the values in memory.
    Prefs p(dir.Path());
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("b"), 2);
    p.DeleteAll();
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(Prefs(dir.Path()).HasKey("b"));
}

TEST_F(PrefsTest, TextsThatAreNotUtf8AndNonFiniteFloatsNeverBreakTheFile) {
    Prefs p(dir.Path());
    p.SetString("name", "caf\xE9");  // Latin-1, not UTF-8
    p.SetString("bad\xFFkey", "v");
    p.SetFloat("BgmVolume", 0.5f);
    {
        LogCapture log;
        // Each refused float costs one warning and changes nothing: BgmVolume keeps its 0.5 and
        // SfxVolume is not created.
        p.SetFloat("BgmVolume", std::nanf(""));
        p.SetFloat("SfxVolume", std::numeric_limits<float>::infinity());
        EXPECT_EQ(Count(log, LogLevel::Warning), 2u);
        EXPECT_TRUE(AnyLineContains(log, "BgmVolume"));
    }
    EXPECT_EQ(p.GetFloat("BgmVolume"), 0.5f);
    EXPECT_FALSE(p.HasKey("SfxVolume"));
    // The bad byte is replaced when the text is stored, not when it is saved: nothing is on disk
    // yet, and \xE9 already reads as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(p.GetString("name"), "caf\xEF\xBF\xBD");
    ASSERT_TRUE(p.Save());

    LogCapture log;
    Prefs q(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(q.GetString("name"), "caf\xEF\xBF\xBD");
    // The file cannot hold the byte \xFF, so the key was changed on its way there. The lookup has
    // to change its argument in the same way to find the value.
    EXPECT_EQ(q.GetString("bad\xFFkey"), "v");
    EXPECT_EQ(q.GetFloat("BgmVolume"), 0.5f);
}

// ---- saving

TEST_F(PrefsTest, SavesOnlyWhenSomethingChanged) {
    Prefs p(dir.Path());
    // A new store has no changes, so not even an empty file is made.
    p.SaveIfDirty();
    EXPECT_FALSE(fs::exists(File()));

    p.SetInt("GoldKey", 5000);
    p.SaveIfDirty();
    const ino_t first = Inode(File());  // every real save renames a new file into place
    ASSERT_NE(first, 0u);

    p.SaveIfDirty();
    // Storing the value a key already has, or deleting a key that is not there, must not mark the
    // store as changed.
    p.SetInt("GoldKey", 5000);
    p.DeleteKey("never there");
    EXPECT_FALSE(p.IsDirty());
    p.SaveIfDirty();
    EXPECT_EQ(Inode(File()), first);

    p.SetInt("GoldKey", 5100);
    p.SaveIfDirty();
    // The new file lies beside the old one until the rename, so the two cannot share an inode
    // number.
    EXPECT_NE(Inode(File()), first);
    EXPECT_EQ(Prefs(dir.Path()).GetInt("GoldKey"), 5100);
}

TEST(PrefsEngineTest, AChangeIsOnDiskAtTheEndOfItsFrameAndAtShutdown) {
    TestEngine engine;
    Prefs& prefs = engine->GetPrefs();
    EXPECT_EQ(prefs.File(), engine.DataDir() / "prefs.json");

    prefs.SetInt("GoldKey", 5100);
    // One frame. Nothing here calls Save, so the file must come from the engine's own work during
    // the tick.
    engine->Tick(1.0f / 60);
    auto onDisk = Prefs::Parse(ReadBytes(prefs.File()));
    ASSERT_TRUE(onDisk.ok);
    EXPECT_EQ(onDisk.values.at("GoldKey"), Prefs::Value(int32_t{5100}));

    prefs.SetString("BgmSwitch", "True");
    // No tick follows this change, so only the shutdown can have written it.
    engine->Shutdown();
    onDisk = Prefs::Parse(ReadBytes(prefs.File()));
    EXPECT_EQ(onDisk.values.at("BgmSwitch"), Prefs::Value(std::string("True")));
}

TEST(PrefsEngineTest, ChangesThatFailedToSaveDuringPlayAreTriedAgainAtShutdown) {
    TempDir dir;
    // With a plain file in the folder's place, saves fail until it is removed below.
    WriteBytes(dir.Path() / "data", "a file where the data folder should be");
    EngineOptions options;
    options.dataDir = dir.Path() / "data";
    TestEngine engine(options);
    engine->GetPrefs().SetInt("GoldKey", 5100);
    engine->Tick(1.0f / 60);
    // The failed save must leave the store dirty. SaveIfDirty does not repeat a failed save
    // without a new change, so the shutdown has to try again even though nothing was changed
    // since.
    EXPECT_TRUE(engine->GetPrefs().IsDirty());

    fs::remove(dir.Path() / "data");  // the disk is usable again before the game quits
    engine->Shutdown();
    EXPECT_EQ(Prefs(dir.Path() / "data").GetInt("GoldKey"), 5100);
}

TEST_F(PrefsTest, NewFoldersArePrivateAndAFolderRemovedWhileRunningIsMadeAgain) {
    const fs::path folder = dir.Path() / "share" / "ludo";
    Prefs p(folder);
    // Both levels were made by the store, so both must be open to the owner alone, not just the
    // last one.
    for (const fs::path& f : {dir.Path() / "share", folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
    }
    // Takes away what the constructor made, so Save has to create the whole path once more.
    fs::remove_all(dir.Path() / "share");
    p.SetInt("GoldKey", 1);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Prefs(folder).GetInt("GoldKey"), 1);
}

TEST_F(PrefsTest, AFolderThatCannotExistFailsSavesWithAMessageAndKeepsTheValues) {
    // Nothing can be created beneath a plain file, whoever runs the test, so this fails for root
    // too.
    WriteBytes(dir.Path() / "plain-file", "x");
    const fs::path folder = dir.Path() / "plain-file" / "ludo";
    LogCapture log;
    Prefs p(folder);
    EXPECT_TRUE(AnyLineContains(log, folder.string()));

    p.SetInt("GoldKey", 5100);
    // Drops the constructor's own message, so that the count below covers the save alone.
    log.Clear();
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(Count(log, LogLevel::Error), 1u);
    EXPECT_TRUE(AnyLineContains(log, "prefs.json"));
    EXPECT_EQ(p.GetInt("GoldKey"), 5100);

    // A failed save is not retried (and logged) every frame, only after the next change.
    log.Clear();
    p.SaveIfDirty();
    EXPECT_TRUE(log.Lines().empty());
    p.SetInt("GoldKey", 5200);
    p.SaveIfDirty();
    EXPECT_EQ(Count(log, LogLevel::Error), 1u);
}

// ---- crash safety

struct Writer {
    // -1 stands for no process and no descriptor, which is what a failed start returns.
    pid_t pid = -1;
    int out = -1;
};

// Runs the writer program on the folder with its stdout going into a pipe. The caller owns both
// results: it must kill and wait for the process and close the read end. If the program cannot be
// started, the child leaves through _exit, which skips the exit handlers and stream buffers it
// inherited from the test.
Writer StartWriter(const fs::path& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(LUDO_PREFS_WRITER, LUDO_PREFS_WRITER, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now, so a read returns 0 once the writer is
    // gone instead of blocking for good.
    return {pid, fds[0]};
}

// A real process killed at random moments of its save loop: the file must always load as one whole save.
TEST_F(PrefsTest, KilledMidSaveTheFileHoldsTheOldOrTheNewContentNeverAMix) {
    // Shown in the trace of a failure, so the same series of pauses can be tried again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pauseUs(0, 12000);  // a save takes a few ms: kills land at any point of one
    // Carried from round to round: every writer works on the same folder, so a later file must
    // never hold a smaller counter than an earlier one.
    int32_t last = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Writer w = StartWriter(dir.Path());
        ASSERT_GT(w.pid, 0);
        // Wait for one finished save, so that however slow this build is the kill lands in the save loop.
        std::string heard;
        char buf[64];
        ssize_t got = 0;
        // A read may end in the middle of a line, so the pieces are collected until the whole word
        // is there. If the writer stops first, read returns 0, the loop ends and the check after
        // the kill reports what was heard.
        while (heard.find("saved\n") == std::string::npos && (got = ::read(w.out, buf, sizeof buf)) > 0)
            heard.append(buf, static_cast<size_t>(got));
        ::usleep(static_cast<useconds_t>(pauseUs(rng)));
        ::kill(w.pid, SIGKILL);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        ::close(w.out);
        ASSERT_NE(heard.find("saved\n"), std::string::npos) << "the writer did not save: " << heard;
        // Only a process ended by a signal passes. One that left by itself, such as with 127
        // because the program could not be run, was not interrupted in its save loop.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // The file as the next run finds it, before anything repairs it.
        if (fs::exists(File())) {
            const auto parsed = Prefs::Parse(ReadBytes(File()));
            ASSERT_TRUE(parsed.ok) << parsed.error;
            ASSERT_TRUE(parsed.dropped.empty());
            // at throws when the key is absent; get_if gives null when the value is there but is
            // not an int.
            const auto* counter = std::get_if<int32_t>(&parsed.values.at("counter"));
            ASSERT_NE(counter, nullptr);
            ASSERT_GE(*counter, last);
            // The three values of one save depend on each other: a counter of 7 goes with 3.5 and
            // with the text PrefsPattern gives for 7. Parts of two saves in one file would not
            // match.
            EXPECT_EQ(parsed.values.at("half"), Prefs::Value(static_cast<float>(*counter) * 0.5f));
            EXPECT_EQ(parsed.values.at("text"), Prefs::Value(testing_support::PrefsPattern(*counter)));
            last = *counter;
        } else {
            FAIL() << "the file vanished";
        }
        LogCapture log;
        Prefs p(dir.Path());
        // An interrupted save is no damage: loading after the kill must neither warn nor set
        // anything aside.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_EQ(p.GetInt("counter"), last);
        EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.tmp"));
    }
}

// Two copies of the game saving into one folder at once: neither save may fail, and whichever landed last
// is a whole file.
TEST_F(PrefsTest, TwoProcessesSavingIntoOneFolderNeverSpoilEachOthersSaves) {
    Writer writers[2] = {StartWriter(dir.Path()), StartWriter(dir.Path())};
    int status[2] = {0, 0};
    // Whatever happens below, neither writer outlives the test.
    struct Reap {
        Writer* w;
        int* status;
        // Runs when the scope ends, also when an ASSERT leaves the test early. The kill comes
        // first, since waitpid alone would wait for a writer that goes on saving.
        ~Reap() {
            for (int i = 0; i < 2; ++i) {
                // A failed start left -1 here, and kill with pid -1 would signal every process
                // this user may signal.
                if (w[i].pid <= 0) continue;
                ::kill(w[i].pid, SIGKILL);
                ::waitpid(w[i].pid, &status[i], 0);
                ::close(w[i].out);
                w[i].pid = -1;
            }
        }
    };
    {
        // Lives in a block of its own so that both statuses are filled in before they are checked
        // below.
        Reap reap{writers, status};
        ASSERT_GT(writers[0].pid, 0);
        ASSERT_GT(writers[1].pid, 0);
        // Each writer stops by itself (status 1) at its first failed save; both must still be saving.
        size_t saved[2] = {0, 0};
        char buf[4096];
        // Goes on until each writer has reported 300 lines, counted by their newlines because one
        // read may bring many or only part of one. A writer that has reached 300 is no longer
        // read; should its pipe fill up, it blocks but stays alive for Reap to kill.
        while (saved[0] < 300 || saved[1] < 300) {
            for (int i = 0; i < 2; ++i) {
                if (saved[i] >= 300) continue;
                const ssize_t got = ::read(writers[i].out, buf, sizeof buf);
                ASSERT_GT(got, 0) << "a writer stopped: one of its saves failed";
                for (ssize_t k = 0; k < got; ++k) saved[i] += buf[k] == '\n';
            }
        }
    }
    // Death by signal shows that the writer was still running when Reap came, so none of its saves
    // had failed.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(WIFSIGNALED(status[i])) << "a writer stopped by itself, status " << status[i];
    const auto parsed = Prefs::Parse(ReadBytes(File()));
    EXPECT_TRUE(parsed.ok) << parsed.error;
}

// ---- loading damaged files

TEST_F(PrefsTest, StrayTemporaryFilesAreRemovedAtStart) {
    {
        Prefs p(dir.Path());
        p.SetInt("GoldKey", 4000);
        ASSERT_TRUE(p.Save());
    }
    // What a save cut short might leave: the start of a sound file. It must be deleted, not loaded
    // in place of the good one.
    WriteBytes(dir.Path() / "prefs.json.tmp", "{\"version\":1,\"ints\":{\"Gold");
    WriteBytes(dir.Path() / "prefs.json.bak.tmp", "half a backup");
    LogCapture log;
    Prefs p(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(p.GetInt("GoldKey"), 4000);
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(dir.Path() / "prefs.json.bak.tmp"));
}

TEST_F(PrefsTest, ACleanLoadRefreshesTheBackup) {
    {
        Prefs p(dir.Path());
        p.SetInt("GoldKey", 4000);
        ASSERT_TRUE(p.Save());
    }
    EXPECT_FALSE(fs::exists(Backup()));  // only what has loaded cleanly becomes the backup
    Prefs p(dir.Path());
    EXPECT_EQ(ReadBytes(Backup()), ReadBytes(File()));
}

struct DamagedCase {
    std::string name;
    std::string bytes;
    std::optional<Prefs::Values> kept;  // the values that survive when only some are bad; none: the file is unusable
};

// Wraps sections into a file of version 1, so that a row shows only the part that is wrong.
std::string V1(const std::string& sections) { return "{\"version\":1," + sections + "}"; }

// An empty Values is not the same as nullopt: the file was usable but nothing in it could be kept,
// so the backup is not consulted. The numbers sit past the edges: 4294967296 is 2 to the 32nd,
// -2147483649 is one below the lowest int32_t, and 1e39 exceeds the largest float, about 3.4e38.
// The last row is valid JSON followed by spaces, so its size alone gets it refused.
const std::vector<DamagedCase> DamagedCases = {
    {"EmptyFile", "", std::nullopt},
    {"TruncatedJson", "{\"version\":1,\"ints\":{\"GoldKey\":51", std::nullopt},
    {"ZeroFilled", std::string(4096, '\0'), std::nullopt},
    {"NotJson", "GoldKey=5100\n", std::nullopt},
    {"BinaryGarbage", std::string("\xFF\xFE\x00\x9C\x7F{\x01\"", 8), std::nullopt},
    {"TopLevelArray", "[1,2,3]", std::nullopt},
    {"SectionsOfTheWrongType", V1("\"ints\":[5100],\"strings\":\"True\""), std::nullopt},
    {"UnknownVersion", "{\"version\":2,\"ints\":{\"GoldKey\":1}}", std::nullopt},
    {"NoVersion", "{\"ints\":{\"GoldKey\":1}}", std::nullopt},
    {"InvalidUtf8", V1("\"strings\":{\"a\":\"\xFF\"}"), std::nullopt},
    {"IntBeyond32Bits", V1("\"ints\":{\"GoldKey\":4294967296,\"other\":3}"), Prefs::Values{{"other", int32_t{3}}}},
    {"IntBelow32Bits", V1("\"ints\":{\"GoldKey\":-2147483649,\"other\":3}"), Prefs::Values{{"other", int32_t{3}}}},
    {"IntBeyond64Bits", V1("\"ints\":{\"GoldKey\":123456789012345678901234567890}"), Prefs::Values{}},
    {"FloatBeyondFloatRange", V1("\"floats\":{\"BgmVolume\":1e39,\"SfxVolume\":0.5}"),
     Prefs::Values{{"SfxVolume", 0.5f}}},
    {"ValuesOfTheWrongType",
     V1("\"ints\":{\"GoldKey\":\"5000\",\"x\":1.5},\"floats\":{\"BgmVolume\":true},"
        "\"strings\":{\"BgmSwitch\":1,\"SfxSwitch\":\"False\"}"),
     Prefs::Values{{"SfxSwitch", std::string("False")}}},
    {"KeyInTwoSections", V1("\"ints\":{\"a\":1},\"strings\":{\"a\":\"x\"}"), Prefs::Values{{"a", int32_t{1}}}},
    // Sound, but too large to be ours: refused before it is read.
    {"PastTheSizeLimit", V1("\"ints\":{\"GoldKey\":1}") + std::string(Prefs::MaxFileBytes, ' '), std::nullopt},
};

class DamagedPrefsTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPrefsTest, IsKeptAsideWithOneWarningAndTheBestValuesAreUsed) {
    const DamagedCase& c = GetParam();
    const Prefs::Values good = {{"GoldKey", int32_t{4242}}, {"BgmSwitch", std::string("True")}};
    // Every damaged file is tried both ways, because a backup may change the outcome only when the
    // file itself is unusable.
    for (const bool withBackup : {false, true}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteBytes(file, c.bytes);
        if (withBackup) WriteBytes(dir.Path() / "prefs.json.bak", Prefs::Serialize(good));

        LogCapture log;
        Prefs p(dir.Path());
        EXPECT_EQ(Count(log, LogLevel::Warning), 1u);
        EXPECT_EQ(Count(log, LogLevel::Error), 0u);
        EXPECT_TRUE(AnyLineContains(log, file.string()));

        const auto aside = AsideCopies(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // The copy must hold the original bytes, not what could be recovered from them.
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);

        // The order of choice: values that survived in the damaged file, then the backup, then
        // nothing. IntBeyond32Bits therefore gives other as 3 and no GoldKey even with a backup
        // beside it; the 4242 in there is not mixed in.
        const Prefs::Values expected = c.kept ? *c.kept : withBackup ? good : Prefs::Values{};
        for (const auto& [key, v] : expected) EXPECT_EQ(Fetch(p, key, v), v) << key;
        EXPECT_EQ(p.HasKey("GoldKey"), expected.count("GoldKey") > 0);

        // What was recovered is on disk and loads cleanly next time.
        log.Clear();
        // The first store must have written its result back, or this one would meet the same
        // damage and warn again.
        Prefs again(dir.Path());
        EXPECT_TRUE(log.Lines().empty());
        for (const auto& [key, v] : expected) EXPECT_EQ(Fetch(again, key, v), v) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPrefsTest, ::testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrefsTest, AFileThatCannotBeReadIsMovedAsideWhole) {
    fs::create_directory(File());  // a folder where the file should be: unreadable as a file
    // Something inside the folder, to show that the folder is moved with its contents and not
    // emptied or replaced.
    WriteBytes(File() / "inside", "kept");
    WriteBytes(Backup(), Prefs::Serialize({{"GoldKey", int32_t{4242}}}));

    LogCapture log;
    Prefs p(dir.Path());
    EXPECT_EQ(Count(log, LogLevel::Warning), 1u);
    EXPECT_TRUE(AnyLineContains(log, File().string()));
    EXPECT_EQ(p.GetInt("GoldKey"), 4242);

    const auto aside = AsideCopies(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside"), "kept");
    // The values taken from the backup have been written to a proper file where the folder stood.
    EXPECT_TRUE(fs::is_regular_file(File()));
}

TEST_F(PrefsTest, ACopyKeptAsideIsNeverReplacedByALaterOne) {
    WriteBytes(File(), "first damage");
    { Prefs p(dir.Path()); }
    // The first store left a sound file in place; damaging that one too forces a second copy,
    // which has to find a name of its own.
    WriteBytes(File(), "second damage");
    { Prefs p(dir.Path()); }
    std::vector<std::string> contents;
    for (const auto& a : AsideCopies(dir.Path())) contents.push_back(ReadBytes(a));
    // Sorted because a directory lists its entries in no fixed order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeKeptAsideIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    WriteBytes(File(), "damaged");
    // The owner may still list the folder and read the file, but not create or rename anything in
    // it, so the damaged file cannot be moved aside.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    {
        Prefs p(dir.Path());
        p.SetInt("GoldKey", 1);
        EXPECT_FALSE(p.Save());
    }
    // The rights must come back before TempDir goes to delete the folder. The checks above are
    // EXPECT and not ASSERT, so a failure there still reaches this line.
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(File()), "damaged");
    EXPECT_TRUE(AnyLineContains(log, File().string()));
}

// ---- format

TEST(PrefsFormatTest, TheFileKeepsEachValueInTheSectionOfItsType) {
    const std::string text = Prefs::Serialize(
        {{"GoldKey", int32_t{5000}}, {"BgmVolume", 1.0f}, {"BgmSwitch", std::string("False")}});
    // Compared as parsed JSON, so this test is about which section holds what; the exact text is
    // the concern of the dump test.
    const auto expected = nlohmann::json::parse(
        R"({"version":1,"ints":{"GoldKey":5000},"floats":{"BgmVolume":1.0},"strings":{"BgmSwitch":"False"}})");
    // Without exceptions a malformed text parses to a discarded value, which differs from the
    // expected one and fails the check instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(text, nullptr, false), expected);
}

// The text is written directly; it must stay byte for byte what an indented dump of the same values gave, so that
// files written before and after read and compare alike.
std::string TreeDump(const Prefs::Values& values) {
    // All three sections are there from the start, so one without values is still written, as an
    // empty object.
    nlohmann::json root = {{"version", 1}, {"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()},
                           {"strings", nlohmann::json::object()}};
    for (const auto& [key, v] : values) {
        // Floats are widened to double before they are printed, so 0.1f appears as
        // 0.10000000149011612. Printing the shortest float form instead would change the bytes.
        if (const auto* i = std::get_if<int32_t>(&v)) root["ints"][key] = *i;
        else if (const auto* f = std::get_if<float>(&v)) root["floats"][key] = static_cast<double>(*f);
        else root["strings"][key] = std::get<std::string>(v);
    }
    // Two spaces of indent, U+FFFD for bytes that are not UTF-8, and a newline at the end;
    // Serialize has to match all of it.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

TEST(PrefsFormatTest, TheTextIsTheIndentedDumpOfTheValues) {
    struct Case {
        const char* name;
        Prefs::Values values;
    };
    // The rows cover what a hand-written serializer easily gets wrong: empty sections, the sign of
    // -0.0f, exponents, control characters, escapes in keys, and characters beyond ASCII that must
    // stay as they are.
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"one of each", {{"GoldKey", int32_t{5000}}, {"BgmVolume", 1.0f}, {"BgmSwitch", std::string("False")}}},
        {"integer limits", {{"a", std::numeric_limits<int32_t>::min()}, {"b", std::numeric_limits<int32_t>::max()},
                            {"c", int32_t{0}}, {"d", int32_t{-7}}}},
        {"floats", {{"f1", 0.1f}, {"f2", -0.0f}, {"f3", FLT_MAX}, {"f4", FLT_MIN}, {"f5", 1e20f}, {"f6", 3.0f},
                    {"f7", 1.5e-7f}}},
        {"escaped text", {{"q", std::string("a \"b\" \\c /d")}, {"c", std::string("\b\f\n\r\t\x01\x1f\x7f")},
                          {"k\"ey\n", std::string("v")}}},
        {"UTF-8", {{"Zo\xc3\xab", std::string("\xe2\x98\x85 \xf0\x9f\x8e\xb2")}}},
        {"empty texts", {{"", std::string()}, {"s", std::string()}}},
        {"only texts", {{"x", std::string("1")}, {"y", std::string("2")}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Prefs::Serialize(c.values), TreeDump(c.values)) << c.name;
    // The real statistics: many keys of one section.
    Prefs::Values dice;
    // Makes 24 keys with values that follow the face: each colour's 3 gets 3017.
    for (int face = 1; face <= 6; ++face)
        for (const char* colour : {"Blue", "Green", "Red", "Yellow"})
            dice[std::string("DiceCount.") + colour + "." + std::to_string(face)] = int32_t{face * 1000 + 17};
    EXPECT_EQ(Prefs::Serialize(dice), TreeDump(dice));
}

// The fuzzer's corpus doubles as a regression suite: nothing crashes, and whatever a file keeps is written
// back and read again unchanged.
TEST(PrefsFormatTest, CorpusFilesParseAndWhatTheyKeepSurvivesARoundTrip) {
    ASSERT_TRUE(fs::is_directory(LUDO_PREFS_CORPUS));
    for (const auto& e : fs::directory_iterator(LUDO_PREFS_CORPUS)) {
        SCOPED_TRACE(e.path().filename().string());
        const auto parsed = Prefs::Parse(ReadBytes(e.path()));
        // A file refused as a whole has nothing to compare; getting this far without a crash is
        // all that is asked of it.
        if (!parsed.ok) continue;
        const auto again = Prefs::Parse(Prefs::Serialize(parsed.values));
        ASSERT_TRUE(again.ok) << again.error;
        // The first parse may have dropped bad entries, but what it kept has to be written so that
        // nothing is dropped again.
        EXPECT_TRUE(again.dropped.empty());
        EXPECT_EQ(again.values, parsed.values);
    }
}

}  // namespace
