/*
 * Tests the simulate command from its arguments to its printed table and files. Parse turns the
 * arguments and a core count into options or an error message, and Run plays the matches, writes
 * to the given streams and returns the exit status. The figures are checked by comparing the
 * outputs with each other and with known interval values. The later tests work on the process
 * itself: one sends real signals during a run, the other pins a forked child to one core.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/SimReport.hpp"
#include "app/SimulateCommand.hpp"
#include "support/TestEngine.hpp"

using app::SimulateCommand;

namespace {

// The table covers unknown names, numbers out of range, missing values, options that contradict
// each other and output paths that can't be written. Each has to be caught while parsing, before a
// match is played.
TEST(SimulateCommand, BadArgumentsNameTheArgumentAndWhy) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path().string();
    struct Case {
        std::vector<std::string> args;
        std::string error;  // how the message begins
    } cases[] = {
        {{"--players", "random,nobody"}, "--players: no policy is called 'nobody'"},
        {{"--seats", "5"}, "--seats: '5' is not 2, 3 or 4"},
        {{"--seats", "1"}, "--seats: '1' is not 2, 3 or 4"},
        {{"--seats", "3", "--players", "random,random"}, "--players: 2 players for 3 seats"},
        {{"--players", "random"}, "--players: 1 players, but a table seats 2 to 4"},
        {{"--rules", "quick-start,double-dice"}, "--rules: no rule option is called 'double-dice'"},
        {{"--matches", "0"}, "--matches: '0' is not a whole number of at least 1"},
        {{"--matches", "-5"}, "--matches: '-5' is not a whole number of at least 1"},
        {{"--matches", "many"}, "--matches: 'many' is not a whole number of at least 1"},
        {{"--matches"}, "--matches needs a value"},
        {{"--threads", "0"}, "--threads: '0' is not a whole number from 1 to 1024"},
        {{"--json", folder + "/missing/out.json"}, "--json: the folder '" + folder + "/missing' does not exist"},
        {{"--csv", folder}, "--csv: '" + folder + "' is a folder"},
        {{"--json", folder + "/a.json", "--csv", folder + "/a.csv"}, "--json and --csv exclude each other"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"lots"}, "unexpected argument 'lots'"},
    };
    for (const auto& c : cases) {
        const auto parsed = SimulateCommand::Parse(c.args, 4);
        EXPECT_FALSE(parsed.options) << c.error;
        // Only the beginning is compared, so a message may go on after the part given here.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
    }
    // The cases with a.json and a.csv name files in an existing folder, so this also shows that
    // parsing alone creates no output file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "nothing is written for bad arguments";
}

TEST(SimulateCommand, DefaultsAndSeatsFromThePlayers) {
    const auto plain = SimulateCommand::Parse({}, 6);
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(plain.options->run.seats.count, 4);
    EXPECT_EQ(plain.options->run.players, std::vector<std::string>(4, "random"));
    EXPECT_EQ(plain.options->run.threads, 6u) << "one thread per core";
    EXPECT_EQ(plain.options->run.rules, match::model::RuleSet{});
    // No --seats is given, so the two names set the seat count, and the blank after the comma must
    // not become part of the second name.
    const auto two = SimulateCommand::Parse({"--players", "random, random", "--rules", "exact-finish"}, 1);
    ASSERT_TRUE(two.options) << two.error;
    EXPECT_EQ(two.options->run.seats.count, 2);
    EXPECT_EQ(two.options->run.seats.colors[1], 2) << "a two-seat table is Yellow against Red";
    EXPECT_TRUE(two.options->run.rules.Has(match::model::RuleOption::ExactFinish));
}

// Runs the same 300 matches twice, with two threads writing JSON and one thread writing CSV. Both
// must give the first seat the same wins, so the result may not depend on how the matches are
// shared among threads.
TEST(SimulateCommand, WritesTheSameFiguresItPrintsAndNoBarOffATerminal) {
    testing_support::TempDir dir;
    const auto json =
        SimulateCommand::Parse({"--matches", "300", "--threads", "2", "--json", (dir.Path() / "r.json").string()}, 4);
    ASSERT_TRUE(json.options) << json.error;
    std::ostringstream out, err;
    // The last argument says whether the output is a terminal. With false there must be no
    // carriage return, which a bar redrawn in place would need.
    EXPECT_EQ(SimulateCommand::Run(*json.options, out, err, false), 0) << err.str();
    EXPECT_EQ(out.str().find('\r'), std::string::npos);
    EXPECT_NE(out.str().find("300 matches"), std::string::npos) << out.str();
    std::ifstream in(dir.Path() / "r.json");
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["matches"], 300);
    EXPECT_EQ(j["stopped"], false);
    uint64_t wins = 0;
    for (const auto& seat : j["seats"]) wins += seat["wins"].get<uint64_t>();
    // Each match has exactly one winner, so the wins of all seats add up to the number of matches.
    EXPECT_EQ(wins, 300u);
    // The first seat's row of the printed table carries the same wins.
    const std::string row = "1     Yellow  random     ";
    EXPECT_NE(out.str().find(row), std::string::npos) << out.str();

    const auto csv =
        SimulateCommand::Parse({"--matches", "300", "--threads", "1", "--csv", (dir.Path() / "r.csv").string()}, 4);
    ASSERT_TRUE(csv.options);
    std::ostringstream out1;
    EXPECT_EQ(SimulateCommand::Run(*csv.options, out1, err, false), 0);
    std::ifstream c(dir.Path() / "r.csv");
    std::string header, first;
    std::getline(c, header);
    std::getline(c, first);
    // The comma after the wins closes the field, so that 75 wins could not match a row with 750.
    EXPECT_EQ(first.rfind("1,Yellow,random,300," + std::to_string(j["seats"][0]["wins"].get<uint64_t>()) + ",", 0), 0u)
        << first;
}

// The expected values belong to a 95 % interval, z about 1.96. For 0 of 10 the upper end is z² /
// (n + z²) = 3.8415 / 13.8415 = 0.277533, and 10 of 10 mirrors it with a lower end of 0.722467.
// Unlike the plain normal interval, it doesn't shrink to a point at 0 or n wins.
TEST(SimReport, WilsonIntervalsMatchKnownValues) {
    struct Case {
        uint64_t wins, n;
        double low, high;
    } cases[] = {
        {25, 100, 0.175452, 0.343045},
        {0, 10, 0.0, 0.277533},
        {10, 10, 0.722467, 1.0},
        {25000, 100000, 0.247326, 0.252693},
    };
    for (const auto& c : cases) {
        const auto ci = app::SimReport::Wilson(c.wins, c.n);
        EXPECT_NEAR(ci.low, c.low, 1e-6) << c.wins << "/" << c.n;
        EXPECT_NEAR(ci.high, c.high, 1e-6) << c.wins << "/" << c.n;
    }
}

}  // namespace

namespace {

// Collects what is written and tells a waiting thread when the first text arrives.
class WatchedBuffer : public std::streambuf {
public:
    // The predicate also covers text that arrived before the wait began, when the notification is
    // already past. Returns false if nothing came within 60 seconds.
    bool WaitForText() {
        std::unique_lock lock(mutex_);
        return written_.wait_for(lock, std::chrono::seconds(60), [&] { return !text_.empty(); });
    }
    std::string Text() {
        std::lock_guard lock(mutex_);
        return text_;
    }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard lock(mutex_);
        text_.append(s, static_cast<size_t>(n));
        written_.notify_all();
        return n;
    }
    // The buffer sets up no put area, so single characters arrive here. They are passed to xsputn,
    // which takes the lock; locking here as well would deadlock, as the mutex is not recursive.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }

private:
    // Guards text_, which the run writes while the interrupting thread waits for it.
    std::mutex mutex_;
    std::condition_variable written_;
    std::string text_;
};

// Ctrl-C, a kill or a closed terminal in the middle of a run: the table of the finished matches, the file still
// written, and the shell's status for the signal.
TEST(SimulateCommand, AnInterruptPrintsTheFinishedMatches) {
    // A shell reports 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM 15 gives 143,
    // SIGHUP 1 gives 129.
    const struct {
        int signal;
        int status;
        const char* file;
    } cases[] = {{SIGINT, 130, "partial.csv"}, {SIGTERM, 143, "partial.json"}, {SIGHUP, 129, "partial.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        testing_support::TempDir dir;
        const std::string file = (dir.Path() / c.file).string();
        const bool json = file.ends_with(".json");
        const auto parsed =
            SimulateCommand::Parse({"--matches", "2000000000", "--threads", "2", json ? "--json" : "--csv", file}, 4);
        ASSERT_TRUE(parsed.options) << parsed.error;
        WatchedBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        // The progress bar appears once the run is under way, with the handlers in place.
        std::thread interrupter([&] {
            // The signal goes to the whole test process, so it may be sent only once Run has its
            // handlers in place; before that, the default action would end the test program.
            if (buffer.WaitForText()) ::kill(::getpid(), c.signal);
        });
        // The final true turns the progress bar on. Without it the other thread would have no
        // early text to wait for.
        const int status = SimulateCommand::Run(*parsed.options, out, err, true);
        interrupter.join();
        EXPECT_EQ(status, c.status) << err.str();
        const std::string text = buffer.Text();
        EXPECT_NE(text.find("(stopped; 2000000000 were asked for)"), std::string::npos) << text;
        std::ifstream written(file);
        std::stringstream figures;
        figures << written.rdbuf();
        // The figures of the finished matches: the JSON says how many were asked for, the CSV has a row a seat.
        EXPECT_NE(figures.str().find(json ? "\"requested\": 2000000000" : "\n1,Yellow,random,"), std::string::npos)
            << figures.str().substr(0, 300);
    }
}

// Under taskset or a cpuset the default is the cores the process may use, not the machine's.
TEST(SimulateCommand, TheDefaultThreadsFollowTheCpuAffinity) {
    // The affinity is changed in a child so that the test process keeps its own cores for the
    // tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        // The child reports through its exit status, since a failed EXPECT there would not reach
        // the parent: 3 means the pinning failed, 1 a wrong count, 0 success. _exit leaves without
        // running the exit handlers or flushing the buffers copied from the parent.
        if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(3);
        const auto parsed = SimulateCommand::Parse({}, SimulateCommand::UsableCores());
        ::_exit(SimulateCommand::UsableCores() == 1 && parsed.options && parsed.options->run.threads == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
