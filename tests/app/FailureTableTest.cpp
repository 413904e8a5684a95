// The real `ludo` binary meeting bad input: each failure is told on stderr (and on screen, as a tip, where a
// player's data is lost), ends with the right exit status and leaves what was stored as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunLudo.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

using app_test::Outcome;
using app_test::Quote;
using app_test::ReadAll;
using app_test::RunLudo;
using app_test::WriteAll;

// Lists the entries whose file name starts with the prefix: rfind with position 0 can only match
// at the very start. A folder that cannot be opened sets ec and yields an empty list instead of an
// exception. The order is whatever the iterator gives.
std::vector<fs::path> Matching(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A folder that no one, root included, can write preferences into.
fs::path UnwritableDataDir(const fs::path& work) {
    // Permission bits do not stop root, so a read-only folder serves only an ordinary user; root
    // needs a path that fails for another reason.
    if (::geteuid() != 0) {
        const fs::path dir = work / "read-only";
        fs::create_directories(dir);
        // Read and execute without write: the folder can be entered and listed, but nothing can be
        // created in it.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        return dir;
    }
    return "/dev/null/ludo-data";  // a path under a file never becomes a folder
}

// Rows that store this text compare it byte for byte after the run, so even a rewrite with the
// same values and other spacing would fail them.
constexpr const char* KeptPrefs = "{\"version\": 1, \"ints\": {\"GoldKey\": 4321}}\n";

// One row of the table: the test body runs setup, starts the game with the arguments it returns,
// compares status and both outputs, then calls check if there is one.
struct Case {
    const char* id;  // the test's name
    const char* name;
    // Prepares the data and assets the run uses; returns the run's arguments.
    std::function<std::vector<std::string>(const fs::path& work, const fs::path& data)> setup;
    int status;
    // An empty pattern skips the look at the stream; it does not demand that the stream be empty.
    const char* stderrHas;  // a regular expression
    const char* stdoutHas;  // a regular expression, or empty
    // What must hold of the folders afterwards: nothing stored lost or overwritten.
    std::function<void(const fs::path& work, const fs::path& data)> check;
};

// Stores the text as a script in the work folder and returns its path, ready to follow --script.
std::string Script(const fs::path& work, const std::string& text) {
    const fs::path file = work / "run.script";
    WriteAll(file, text);
    return file.string();
}

// The test range, the name generator and the test body all index this one table, built at the
// first call, so a row number means the same case in all three.
const std::vector<Case>& Cases() {
    // In the first row the first dump must hold the tip, and the negative lookahead demands that
    // the next line has no "tips" while SettingPop is on top. A tip repeated after the SfxBtn tap
    // would therefore fail the row.
    static const std::vector<Case> cases = {
        {"SettingsNotSaved",
         "settings that cannot be saved are told on stderr and once in a tip, and the run ends with 1",
         [](const fs::path& work, const fs::path&) {
             // The balance is stored as soon as the game scene starts: the first failure comes then.
             return std::vector<std::string>{
                 "--headless", "--data-dir", UnwritableDataDir(work).string(), "--script",
                 Script(work, "wait 0.5\ndump\nwait 4\ntap SettingBtn\nwait 1\ntap SfxBtn\nwait 0.5\ndump\n")};
         },
         1, "Preferences not saved[^\n]*\n(.|\n)*the preferences could not be saved",
         "^[^\n]*\"tips\":\\[\"Settings could not be saved\"\\][^\n]*\n(?![^\n]*tips)[^\n]*\"topView\":\"SettingPop\"",
         nullptr},
        {"MatchNotSaved",
         "a match that cannot be saved keeps a sign on screen, is told at exit by name and ends the run with 1",
         [](const fs::path& work, const fs::path&) {
             // The stderr pattern wants both messages in this order. It joins them with (.|\n)*
             // because a plain dot does not match a line break.
             return std::vector<std::string>{
                 "--headless", "--seed", "5", "--data-dir", UnwritableDataDir(work).string(), "--script",
                 Script(work, "wait 4\ntap StartBtn\nwait 3\nroll 6\nkey space\nsettle\nwait 5\ndump\n")};
         },
         1, "Saved match [^\n]* not removed(.|\n)*the match in progress could not be saved \\([^)]+\\); the moves made",
         "\"notices\":\\[\"This match is not being saved\"\\]", nullptr},
        {"MissingSoundHeadless", "a sound missing from the assets stops a headless run with 1",
         [](const fs::path& work, const fs::path& data) {
             // Only a copy of the assets loses the sound; the source folder is shared with other
             // runs and must stay whole.
             const fs::path copy = work / "assets";
             fs::copy(LUDO_SOURCE_ASSETS_DIR, copy, fs::copy_options::recursive);
             fs::remove(copy / "Audios" / "click.wav");
             // Preferences are stored beforehand so that the check can show the failed start left
             // them untouched. The arguments set neither a script nor a frame count, so the
             // missing sound itself has to end the run.
             fs::create_directories(data);
             WriteAll(data / "prefs.json", KeptPrefs);
             return std::vector<std::string>{"--headless", "--assets", copy.string(), "--data-dir", data.string()};
         },
         1, "Failed to load resource at Audios/click(.|\n)*could not load", "",
         [](const fs::path&, const fs::path& data) { EXPECT_EQ(ReadAll(data / "prefs.json"), KeptPrefs); }},
        {"MissingSoundWithFrames", "a sound missing from the assets ends a run of some frames with 1 too",
         [](const fs::path& work, const fs::path& data) {
             // Same damage as in the row above, but with a frame count given: reaching a normal
             // end must not turn the status into 0.
             const fs::path copy = work / "assets";
             fs::copy(LUDO_SOURCE_ASSETS_DIR, copy, fs::copy_options::recursive);
             fs::remove(copy / "Audios" / "click.wav");
             return std::vector<std::string>{"--headless",  "--assets", copy.string(), "--data-dir",
                                             data.string(), "--frames", "600"};
         },
         1, "Failed to load resource at Audios/click", "", nullptr},
        {"ScriptIsAFolder", "a script that is a folder is refused with 2",
         [](const fs::path& work, const fs::path& data) {
             fs::create_directories(work / "scripts.d");
             return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--script",
                                             (work / "scripts.d").string()};
         },
         2, "scripts.d' is a folder, not a file", "", nullptr},
        {"OversizedPrefs", "a preference file past 1 MiB is kept aside unread and the last good copy is used",
         [](const fs::path& work, const fs::path& data) {
             // Valid JSON followed by 1048576 spaces: the file passes the limit by exactly the
             // length of KeptPrefs, and size is its only defect.
             fs::create_directories(data);
             WriteAll(data / "prefs.json", std::string(KeptPrefs) + std::string(1024 * 1024, ' '));
             // The backup holds another amount, so the dump tells which file was used: 1234 comes
             // from here, 4321 would mean the oversized file was parsed.
             WriteAll(data / "prefs.json.bak", "{\"version\": 1, \"ints\": {\"GoldKey\": 1234}}\n");
             return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--script",
                                             Script(work, "wait 0.1\ndump\n")};
         },
         0, "prefs.json cannot be read \\([^)]*larger than 1048576 bytes\\); kept as prefs.json.corrupt-",
         "\"gold\":1234",
         [](const fs::path&, const fs::path& data) {
             // The count is asserted first because aside[0] needs an element. The size then shows
             // that the file was moved aside whole, not cut at the limit.
             const auto aside = Matching(data, "prefs.json.corrupt-");
             ASSERT_EQ(aside.size(), 1u);
             EXPECT_EQ(fs::file_size(aside[0]), std::string(KeptPrefs).size() + 1024 * 1024);
         }},
        {"OtherCopysTemporary", "another running copy's temporary file survives start-up; a dead one's does not",
         [](const fs::path&, const fs::path& data) {
             fs::create_directories(data);
             WriteAll(data / "prefs.json", KeptPrefs);
             // This test process stands for the other copy: it is alive while the game starts.
             WriteAll(data / ("prefs.json." + std::to_string(::getpid()) + ".tmp"), "half a save");
             // This name carries no process id, so no living owner can be found for it and it has
             // to go.
             WriteAll(data / "prefs.json.tmp", "left by an older build");
             return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--frames", "60"};
         },
         0, "", "",
         [](const fs::path&, const fs::path& data) {
             // The check runs in the same process as the setup, so getpid gives the same file name
             // again.
             EXPECT_EQ(ReadAll(data / ("prefs.json." + std::to_string(::getpid()) + ".tmp")), "half a save");
             EXPECT_FALSE(fs::exists(data / "prefs.json.tmp"));
             EXPECT_EQ(ReadAll(data / "prefs.json"), KeptPrefs);
         }},
    };
    return cases;
}

// The parameter is a row number in Cases(), from 0 to its size minus one.
class FailureTableTest : public testing::TestWithParam<size_t> {};

// Runs one row in a fresh folder. The comparisons are EXPECTs, so a wrong status or message still
// lets the later checks and the permission reset at the end run.
TEST_P(FailureTableTest, IsToldEndsWithItsStatusAndLosesNothing) {
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    TempDir work;
    const fs::path data = work.Path() / "data";
    // The setup is evaluated as an argument, so its files are in place before the game starts.
    const Outcome r = RunLudo(work.Path(), c.setup(work.Path(), data));
    // Only the report is shortened; the patterns below search the full output.
    const std::string report = "stdout:\n" + r.out.substr(0, 2000) + "\nstderr:\n" + r.err.substr(0, 4000);
    EXPECT_EQ(r.status, c.status) << report;
    if (*c.stderrHas) {
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.stderrHas))) << report;
    }
    if (*c.stdoutHas) {
        EXPECT_TRUE(std::regex_search(r.out, std::regex(c.stdoutHas))) << report;
    }
    // An ASSERT failing inside check leaves only that function, so the permission reset still
    // happens.
    if (c.check) c.check(work.Path(), data);
    std::error_code ec;
    // Most rows never make this folder; ec absorbs the error for them.
    fs::permissions(work.Path() / "read-only", fs::perms::owner_all, ec);  // so that the folder can go
}

// Each id becomes part of a test name, so ids must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Failures, FailureTableTest, testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].id); });

// SIGTERM arrives while the script runs lines that draw no frame: the game stops soon, as it would between
// frames, instead of finishing them all.
TEST(FailureSignalTest, TermStopsAScriptOfDumps) {
    TempDir work;
    const fs::path data = work.Path() / "data";
    // Large enough that the signal should land in mid-script; the line count at the end is
    // measured against it.
    constexpr int Lines = 300000;
    {
        // The inner block closes the stream, so the whole script is on disk before the fork.
        std::ofstream script(work.Path() / "dumps.script");
        for (int i = 0; i < Lines; ++i) script << "dump\n";
    }
    const fs::path out = work.Path() / "out.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's stdout goes to a file which the parent can poll now and count later.
        const int fd = ::creat(out.c_str(), 0600);
        ::dup2(fd, STDOUT_FILENO);
        // The strings must stay alive until execl has read their pointers. Should execl return,
        // _exit(127) ends the child without running the parent's cleanup, such as removing the
        // work folder.
        const std::string dataArg = data.string(), scriptArg = (work.Path() / "dumps.script").string();
        ::execl(LUDO_BIN, LUDO_BIN, "--headless", "--data-dir", dataArg.c_str(), "--script", scriptArg.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // A real process is the subject here: poll its output until the dumps have begun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The first byte of output shows that the script is running; a signal sent earlier would test
    // start-up instead.
    while (std::chrono::steady_clock::now() < deadline && (!fs::exists(out) || fs::file_size(out) == 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid gives 0 while the child still runs, so the loop ends on its exit, on
    // an error or after 60 seconds.
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < stopBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The child is killed and reaped before FAIL returns, so no process is left behind.
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "SIGTERM did not stop the script";
    }
    // A default SIGTERM death would show up as a signal, not an exit: this demands that the game
    // caught it and ended by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Fewer lines than the script has dumps means that it was cut short, not played to its end.
    std::ifstream dumps(out);
    int lines = 0;
    for (std::string line; std::getline(dumps, line);) ++lines;
    EXPECT_LT(lines, Lines);
}

}  // namespace
