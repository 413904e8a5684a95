// ludo-load: plays rooms of four clients against a ludo-server on this machine, bounded in count and time, and
// prints what it measured. Clients are spread over worker processes, since a process may hold only so many
// open files.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "load/LoadStats.hpp"
#include "load/LoadWorker.hpp"

namespace {

constexpr const char* Usage =
    "Usage: ludo-load [--server 127.0.0.1:PORT] [--rooms N] [--workers P] [--seconds S] [--pace instant|person]\n"
    "                 [--make-rooms]\n"
    "  Plays N rooms of four clients (at most 100000) for S seconds (at most 600) over P processes against a\n"
    "  server on this machine only (127.0.0.1 or ::1). --pace person: an intent every 2 s a room; instant: each\n"
    "  as its turn comes (start the server with a high --intents-per-second). --make-rooms: every client makes\n"
    "  room after room (start the server with a high --rooms-per-minute).\n";

// The whole text must be a number: "12x" fails because stol stops after two characters. Text
// without digits or too large for a long throws and gives false. `out` may be changed even when
// the result is false.
bool Whole(std::string_view s, long lo, long hi, long& out) {
    try {
        size_t used = 0;
        out = std::stol(std::string(s), &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

// Returns the exit code, so main can end with `return Bad(...)`.
int Bad(const std::string& why) {
    std::cerr << "ludo-load: " << why << "\n\n" << Usage;
    return 2;
}

}  // namespace

// Reads the options, forks the workers, each with its own pipe, then reads one line of figures
// from each and prints the merged result.
int main(int argc, char** argv) {
    load::WorkerConfig config;
    long rooms = 10, workers = 1, seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i on to the value, so it may be called only once for an option and after hasValue
        // was checked. An option left without its value falls through to the last branch.
        auto value = [&]() { return std::string_view(argv[++i]); };
        if (a == "--help") {
            std::cout << Usage;
            return 0;
        } else if (a == "--make-rooms") {
            config.makeRoomsOnly = true;
        } else if (a == "--server" && hasValue) {
            const std::string v(value());
            // The last colon divides host and port, so "::1:7777" gives "::1" and 7777.
            const size_t colon = v.rfind(':');
            long port = 0;
            if (colon == std::string::npos || !Whole(v.substr(colon + 1), 1, 65535, port))
                return Bad("--server: not HOST:PORT");
            config.host = v.substr(0, colon);
            // The worker parses the host as a numeric address and looks up no names.
            if (config.host == "localhost") config.host = "127.0.0.1";
            if (config.host.rfind("127.", 0) != 0 && config.host != "::1")
                return Bad("--server: only a server on this machine (127.x.x.x or ::1) is loaded");
            config.port = static_cast<uint16_t>(port);
        } else if (a == "--rooms" && hasValue) {
            if (!Whole(value(), 1, 100'000, rooms)) return Bad("--rooms: a whole number from 1 to 100000");
        } else if (a == "--workers" && hasValue) {
            if (!Whole(value(), 1, 64, workers)) return Bad("--workers: a whole number from 1 to 64");
        } else if (a == "--seconds" && hasValue) {
            if (!Whole(value(), 1, 600, seconds)) return Bad("--seconds: a whole number from 1 to 600");
        } else if (a == "--pace" && hasValue) {
            const std::string_view p = value();
            if (p != "instant" && p != "person") return Bad("--pace: instant or person");
            config.personPace = p == "person";
        } else {
            return Bad("unknown or incomplete argument '" + std::string(a) + "'");
        }
    }
    config.seconds = static_cast<double>(seconds);
    // A worker without rooms would have no connection to settle, so play would never start and it
    // would sit until its guard timer fires.
    if (rooms < workers) workers = rooms;

    std::vector<std::pair<pid_t, int>> children;
    for (long k = 0; k < workers; ++k) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            load::WorkerConfig mine = config;
            // The remainder goes to the first workers: 10 rooms over 3 workers make 4, 3 and 3.
            mine.rooms = static_cast<int32_t>(rooms / workers + (k < rooms % workers ? 1 : 0));
            const std::string line = load::RunWorker(mine).ToLine() + "\n";
            (void)!write(fds[1], line.data(), line.size());
            // Leaves without running exit handlers or flushing output buffers inherited from the
            // parent.
            _exit(0);
        }
        // The parent must drop its write end: the read loop below ends only when no process holds
        // that end open, and later children would inherit it too.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    load::LoadStats total;
    // Each pipe is read to its end before the wait. In the other order, a child whose line did not
    // fit in the pipe would block on its write while the parent waited for it to exit.
    for (auto& [pid, fd] : children) {
        std::string line;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) line.append(buf, static_cast<size_t>(n));
        close(fd);
        waitpid(pid, nullptr, 0);
        load::LoadStats s;
        // A worker that ended without a full line is left out of the totals.
        if (load::LoadStats::FromLine(line, s)) total.Merge(s);
    }
    // Stands in when play never ran, so the rates do not divide by zero.
    const double secs = total.seconds > 0 ? total.seconds : 1;
    std::printf("connections: %llu made, %llu failed, %llu held at the peak (in %.1f s)\n",
                static_cast<unsigned long long>(total.connected), static_cast<unsigned long long>(total.failedConnects),
                static_cast<unsigned long long>(total.peakConnections), total.connectSeconds);
    std::printf("rooms made: %llu (%.0f a second)%s, matches finished: %llu\n",
                static_cast<unsigned long long>(total.roomsMade), static_cast<double>(total.roomsMade) / secs,
                total.makeSeconds > 0 ? "" : "", static_cast<unsigned long long>(total.matches));
    std::printf("intents: %llu in %.1f s (%.0f a second), outcomes received: %llu, errors: %llu\n",
                static_cast<unsigned long long>(total.intents), secs, static_cast<double>(total.intents) / secs,
                static_cast<unsigned long long>(total.outcomes), static_cast<unsigned long long>(total.errors));
    // Percentiles are the upper edges of latency buckets, up to about 9% above the measured time:
    // 100 us falls in bucket 54 and prints as 108.
    std::printf("intent to outcome: p50 %.0f us, p99 %.0f us, p99.9 %.0f us\n", total.Percentile(0.5),
                total.Percentile(0.99), total.Percentile(0.999));
    return 0;
}
