// The data folder as the real binary meets it: a second copy of the game on the same folder, and a saved match
// that can be neither read nor moved aside.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunLudo.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;
using app_test::ReadAll;
using app_test::RunLudo;
using app_test::WriteAll;
using testing_support::TempDir;

namespace {

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = ReadAll(e.path());
    return out;
}

// A copy of the game in the background, stopped with SIGTERM (as a desktop session ends it) when it goes.
class Background {
public:
    Background(const fs::path& out, const std::vector<std::string>& args) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int fd = ::creat(out.c_str(), 0600);
        ::dup2(fd, STDOUT_FILENO);
        std::vector<const char*> argv{LUDO_BIN};
        for (const auto& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        ::execv(LUDO_BIN, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ~Background() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    pid_t pid_ = -1;
};

TEST(DataFolderTest, ASecondCopySaysTheFolderIsInUseAndLeavesTheFirstCopysFilesAsTheyWere) {
    TempDir work;
    const fs::path data = work.Path() / "data";
    // The first copy starts a match, plays a roll and waits for a person's tap: its files stay as they are.
    // Headless frames run as fast as they can, so it waits many virtual hours to outlive the second copy.
    std::string waits;
    for (int i = 0; i < 200; ++i) waits += "wait 3600\n";
    WriteAll(work.Path() / "first.script", "wait 4\ntap StartBtn\nwait 3\nroll 6\nkey space\nsettle\ndump\n" + waits);
    const fs::path firstOut = work.Path() / "first.txt";
    Background first(firstOut, {"--headless", "--seed", "7", "--data-dir", data.string(), "--script",
                                (work.Path() / "first.script").string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline && ReadAll(firstOut).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(ReadAll(firstOut).empty()) << "the first copy never reached its match";
    ASSERT_TRUE(fs::exists(data / "match.json"));
    // Its saves are paced, so the last of them may land just after the dump: wait until the folder holds still.
    auto before = FilesOf(data);
    for (int still = 0; still < 5 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto now = FilesOf(data);
        still = now == before ? still + 1 : 0;
        before = std::move(now);
    }

    WriteAll(work.Path() / "second.script", "wait 4\ndump\n");
    const std::vector<std::string> second = {"--data-dir", data.string(), "--script",
                                             (work.Path() / "second.script").string()};
    const std::string busy = "Another copy of the game is using " + data.string();
    {
        SCOPED_TRACE("headless: stops at once");
        std::vector<std::string> args = second;
        args.insert(args.begin(), "--headless");
        const app_test::Outcome r = RunLudo(work.Path(), args, 60);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("ludo: " + busy), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
    {
        SCOPED_TRACE("in a window: says so on screen and plays on, saving nothing into the folder");
        const app_test::Outcome r = RunLudo(work.Path(), second, 120);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(busy + "; this copy plays on without saving"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("\"notices\":[\"" + busy + "\"]"), std::string::npos) << r.out.substr(0, 400);
        EXPECT_NE(r.out.find("\"continue\":false"), std::string::npos) << "the first copy's match is not offered";
    }
    EXPECT_EQ(FilesOf(data), before) << "the first copy's record and preferences are byte for byte as they were";
}

// A read-only folder whose record cannot be read: it cannot be set aside either, and home still says so.
TEST(DataFolderTest, HomeSaysTheSavedMatchCouldNotBeReadWhenItCannotBeSetAside) {
    TempDir work;
    const fs::path data = work.Path() / "data";
    fs::create_directories(data);
    WriteAll(data / "match.json", ReadAll(fs::path(LUDO_APP_FIXTURES) / "records" / "forty-turns.json"));
    WriteAll(work.Path() / "home.script", "wait 4\ndump\n");
    fs::permissions(data / "match.json", fs::perms::none);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions bind root only through another user: the run drops to "nobody" when the test is root.
    std::string as;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv to drop root with";
        fs::permissions(work.Path(), fs::perms::all);
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const app_test::Outcome r = RunLudo(
        work.Path(), {"--headless", "--data-dir", data.string(), "--script", (work.Path() / "home.script").string()},
        120, as);
    fs::permissions(data, fs::perms::owner_all);
    // The preferences cannot be saved there either: said, and the status is 1.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex("Saved match .*match.json cannot be read.*could not be set aside")))
        << r.err;
    EXPECT_NE(r.out.find("\"home\":{\"continue\":false,\"savedLine\":\"The saved match could not be read\"}"),
              std::string::npos)
        << r.out.substr(0, 600);
    EXPECT_TRUE(fs::exists(data / "match.json")) << "left where it was";
}

}  // namespace
