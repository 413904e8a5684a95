/*
 * Runs the game many times in forked child processes and sorts the outcomes into ended, unfinished
 * and failed. The parent keeps a limited number of children alive, reads the stderr of each
 * through a pipe, and once that pipe ends collects the exit status and judges the two together. A
 * child plays one seed through SoakMatch, writes its script as it goes and leaves with a status
 * code. Scripts and data folders are named after the seed, so parallel runs do not share them.
 */
#include "app/Soak.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "app/App.hpp"
#include "app/SoakMatch.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int Unfinished = 10;  // a child's status: no match ended within the command limit
constexpr int Broken = 3;       // an invariant broke

// Accepts the text only when all of it is a number: "10x" stops at the x, so end falls short and
// it is refused, as are an overflow and an empty text. The sign test matters for doubles, where
// from_chars would take "-0.5".
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

fs::path ScriptOf(const fs::path& out, uint64_t seed) { return out / ("seed-" + std::to_string(seed) + ".script"); }
fs::path DataOf(const fs::path& out, uint64_t seed) { return out / ("data-" + std::to_string(seed)); }

// One run in this (child) process: the game from its start, headless, driven by random taps.
[[noreturn]] void Child(const Soak::Options& o, uint64_t seed) {
    std::ofstream script(ScriptOf(o.out, seed));
    app::Options opt;
    opt.headless = true;
    opt.seed = seed;
    opt.dataDir = DataOf(o.out, seed);
    opt.assets = o.assets;
    opt.checkDrawing = true;  // a drawn value changed without telling its node logs an error: the run fails
    // Takes the game's output stream, which is not read here, and keeps it off the stdout shared
    // with the parent's progress line. std::cerr is the pipe to the parent by now.
    std::ostringstream dumps;
    App game(opt, dumps, std::cerr);
    SoakMatch::Limits limits;
    limits.step = o.step;
    game.SetDriver([&](App& a) {
        const SoakMatch::Result r = SoakMatch::Play(a, seed, limits, script);
        // Tested before finished, as both can be set: the taps after a match's end are checked too
        // and may still break an invariant.
        if (!r.problem.empty()) {
            std::cerr << "soak: invariant broken after " << r.commands << " commands: " << r.problem << '\n';
            return Broken;
        }
        return r.finished ? 0 : Unfinished;
    });
    const int status = game.Run();
    // std::exit does not destroy this function's locals, so the script is closed by hand.
    script.close();
    std::cerr.flush();
    std::exit(status);  // not _exit: the leak check runs at exit
}

// A child as the parent sees it. errFd is the read end of its stderr pipe and becomes -1 at the
// end of file, which marks the child as ready to be waited for.
struct Running {
    uint64_t seed;
    int errFd;
    std::string err;
};

// Expects a status from waitpid. The signal is tested first because WEXITSTATUS has a meaning only
// for a process that exited by itself.
std::string Describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    if (code == Broken) return "an invariant broke";
    return "exit status " + std::to_string(code);
}

}  // namespace

std::string Soak::Usage() {
    return "Usage: ludo_soak [--matches N] [--jobs J] [--seed FIRST] [--step SECONDS] [--out DIR] [--assets DIR] [--keep]\n"
           "Plays N runs of the whole game headless (seeds FIRST, FIRST+1, ...) with random taps, checking the\n"
           "board after every command. A failed run keeps DIR/seed-N.script for `ludo --headless --seed N --script`.\n";
}

Soak::Parsed Soak::Parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Arguments are taken in order, so a mistake before --help is reported instead of the
        // help.
        if (a == "--help" || a == "-h") return {std::nullopt, "", true};
        if (a == "--keep") {
            o.keep = true;
            continue;
        }
        // From here on an option needs a value, so the last argument cannot stand alone; the
        // message covers both an unknown name and a lacking value.
        if (i + 1 >= args.size()) return {std::nullopt, "unknown option or missing value: '" + a + "'"};
        // Taken whatever it looks like: `--out --keep` names a folder "--keep" and does not switch
        // keep on.
        const std::string& v = args[++i];
        bool ok = true;
        if (a == "--matches")
            ok = ParseNumber(v, o.matches) && o.matches > 0;
        else if (a == "--jobs")
            ok = ParseNumber(v, o.jobs) && o.jobs > 0 && o.jobs <= 256;
        else if (a == "--seed")
            ok = ParseNumber(v, o.firstSeed);
        else if (a == "--step")
            ok = ParseNumber(v, o.step) && std::isfinite(o.step) && o.step >= 0.001 && o.step <= 1;
        else if (a == "--out")
            o.out = v;
        else if (a == "--assets")
            o.assets = v;
        else
            return {std::nullopt, "unknown option '" + a + "'"};
        if (!ok) return {std::nullopt, a + ": '" + v + "' is out of range or not a number"};
    }
    return {o, ""};
}

// Ignores case and matches inside words, so "AddressSanitizer" and "0 errors" are both flagged.
// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// outside ASCII may have as plain char.
bool Soak::Flagged(std::string_view line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("error") != std::string::npos || lower.find("warning") != std::string::npos ||
           lower.find("sanitizer") != std::string::npos;
}

int Soak::Run(const Options& given) {
    Options o = given;
    // hardware_concurrency may return 0 for an unknown count, which clamp lifts to 1; 16 cores
    // give 4 jobs.
    if (o.jobs == 0) o.jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    if (o.out.empty()) o.out = fs::temp_directory_path() / ("ludo-soak-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::cerr << "ludo_soak: cannot make the folder '" << o.out.string() << "': " << ec.message() << '\n';
        return 1;
    }
    const bool terminal = ::isatty(STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, Running> running;
    uint64_t next = 0, done = 0, unfinished = 0, failed = 0;
    double lastLine = 0;
    auto progress = [&](bool last) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = s > 0 ? static_cast<double>(done) / s : 0;
        // Into a log: every twentieth of the way, and at least every half minute.
        const uint64_t every = std::max<uint64_t>(1, o.matches / 20);
        if (!terminal && !last && done % every != 0 && s - lastLine < 30) return;
        lastLine = s;
        std::printf("%ssoak: %llu/%llu matches, %.2f matches/s, %llu failed, %.0f s%s", terminal ? "\r" : "",
                    static_cast<unsigned long long>(done), static_cast<unsigned long long>(o.matches), rate,
                    static_cast<unsigned long long>(failed), s, terminal && !last ? "" : "\n");
        std::fflush(stdout);
    };
    while (done < o.matches) {
        while (next < o.matches && running.size() < o.jobs) {
            const uint64_t seed = o.firstSeed + next++;
            int fds[2];
            if (::pipe(fds) != 0) {
                std::perror("ludo_soak: pipe");
                return 1;
            }
            // Text still in the stdio buffers would be copied by fork and printed a second time
            // when the child exits.
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid < 0) {
                std::perror("ludo_soak: fork");
                return 1;
            }
            if (pid == 0) {
                ::close(fds[0]);
                ::dup2(fds[1], STDERR_FILENO);
                ::close(fds[1]);
                for (const auto& [other, r] : running) ::close(r.errFd);
                Child(o, seed);
            }
            ::close(fds[1]);
            // The parent's write end has to be closed before this: while a copy is open, read
            // cannot report the end of file, and children forked later would inherit it.
            running[pid] = {seed, fds[0], {}};
        }
        // Gather what the children write until one of them ends.
        std::vector<pollfd> fds;
        for (const auto& [pid, r] : running)
            if (r.errFd >= 0) fds.push_back({r.errFd, POLLIN, 0});
        if (!fds.empty()) ::poll(fds.data(), fds.size(), 200);
        for (auto& [pid, r] : running) {
            if (r.errFd < 0) continue;
            for (const pollfd& p : fds) {
                // A hang-up counts as well: an ended child may leave nothing to read, and the read
                // of 0 bytes is what closes the pipe. A pass takes at most 4096 bytes per child,
                // so 10000 bytes need at least three passes and one more for the end.
                if (p.fd != r.errFd || !(p.revents & (POLLIN | POLLHUP))) continue;
                char buf[4096];
                const ssize_t n = ::read(r.errFd, buf, sizeof buf);
                if (n > 0) {
                    r.err.append(buf, static_cast<size_t>(n));
                } else {
                    ::close(r.errFd);
                    r.errFd = -1;
                }
            }
        }
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            // The pipe must have ended before the blocking waitpid. Waiting sooner could hang for
            // good, with the child stuck writing to a full pipe that the parent no longer drains.
            if (it->second.errFd >= 0 || ::waitpid(it->first, &status, 0) != it->first) {
                ++it;
                continue;
            }
            const Running& r = it->second;
            std::string flagged;
            std::istringstream lines(r.err);
            for (std::string line; std::getline(lines, line);)
                if (flagged.empty() && Flagged(line)) flagged = line;
            const bool exitOk = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == Unfinished);
            ++done;
            if (exitOk && flagged.empty()) {
                // Adds 1 for Unfinished and 0 otherwise. The summary derives the rest: 100 runs, 7
                // unfinished and 2 failed leave 91 that ended a match.
                unfinished += WEXITSTATUS(status) == Unfinished;
                if (!o.keep) fs::remove(ScriptOf(o.out, r.seed), ec);
                // The data folder goes even with --keep, which holds on to scripts only.
                fs::remove_all(DataOf(o.out, r.seed), ec);
            } else {
                ++failed;
                const fs::path errFile = o.out / ("seed-" + std::to_string(r.seed) + ".stderr");
                std::ofstream(errFile) << r.err;
                // With a good exit status only a flagged line can have led here, so the report
                // names that line as the reason.
                std::printf("%ssoak: the run with seed %llu failed (%s)%s%s\n  stderr: %s\n  replay: ludo --headless "
                            "--seed %llu --data-dir EMPTY_DIR --script %s\n",
                            terminal ? "\n" : "", static_cast<unsigned long long>(r.seed),
                            exitOk ? "a line on stderr" : Describe(status).c_str(), flagged.empty() ? "" : ": ",
                            flagged.c_str(), errFile.string().c_str(), static_cast<unsigned long long>(r.seed),
                            ScriptOf(o.out, r.seed).string().c_str());
            }
            // r refers into this entry, so the erase has to follow its last use.
            it = running.erase(it);
            progress(false);
        }
    }
    progress(true);
    std::printf("soak: %llu runs, %llu ended a match, %llu stopped at the command limit, %llu failed\n",
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(done - unfinished - failed),
                static_cast<unsigned long long>(unfinished), static_cast<unsigned long long>(failed));
    if (failed == 0 && !o.keep) fs::remove_all(o.out, ec);
    return failed == 0 ? 0 : 1;
}

}  // namespace app
