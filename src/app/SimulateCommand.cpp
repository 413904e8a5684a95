/*
 * Carries the simulate command from its arguments to its exit status. Main hands the arguments to
 * Parse, which checks them and fills Options or gives one error sentence, and then prints the
 * usage or calls Run. Run plays the matches through MatchRunner, prints the table and writes the
 * file asked for. A signal handler and Run share two global atomics, through which a stop request
 * reaches the matches being played and the signal's number reaches the exit status.
 */
#include "app/SimulateCommand.hpp"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string_view>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/data/AtomicFile.hpp"
#include "match/model/PolicyRegistry.hpp"
#include "app/CliArgs.hpp"
#include "app/SimReport.hpp"

namespace app {
namespace {

// Bounds both a --threads value and the default taken from the core count.
constexpr unsigned MaxThreads = 1024;

using cli::ParseWhole;

// Only spaces around an item are trimmed: "random, random" gives two equal names. Empty items are
// kept, so "a,,b" gives three and an empty text gives one; the result is never empty. After a
// trailing comma start equals the text's length, which substr still accepts.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        out.emplace_back(item);
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

// Empty when `file` can be written without running anything first, else why not.
std::string CannotWrite(const std::filesystem::path& file) {
    // The checks use ec or access, so an unreadable path becomes a message and not an exception.
    // Parse puts the flag's name in front of the text returned.
    std::error_code ec;
    if (file.empty()) return "needs a file";
    if (std::filesystem::is_directory(file, ec)) return "'" + file.string() + "' is a folder";
    // A bare name such as "out.json" has no parent path; it belongs to the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) return "the folder '" + folder.string() + "' does not exist";
    if (::access(folder.c_str(), W_OK) != 0) return "the folder '" + folder.string() + "' is not writable";
    // A writable folder can still hold a read-only file, so an existing file is tested by itself.
    if (std::filesystem::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
        return "'" + file.string() + "' is not writable";
    return "";
}

// The values as typed, before conversion. An empty optional means the flag was not given, which
// lets Parse tell a default from a value and word its own message for a bad one.
struct Raw {
    std::optional<std::string> matches, seats, players, rules, seed, threads, json, csv, records;
};

// Globals because a signal handler receives no context of its own. The handler does nothing but
// store to atomics, as little else is allowed inside one. The number is stored before the flag, so
// code that sees the flag set also finds the number.
std::atomic<bool> interrupted{false};
std::atomic<int> stopSignal{0};
extern "C" void OnInterrupt(int signal) {
    stopSignal.store(signal);
    interrupted.store(true);
}

// Ctrl-C, a kill and a closed terminal all end the run the same way: with the figures so far.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Inserts from the right, so positions further left stay valid: "1234567" becomes "1234,567", then
// "1,234,567". Up to three digits the loop does not run.
std::string Thousands(uint64_t n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}

// The leading \r returns to the start of the line, so each bar overwrites the last. 2500 of 10000
// after 5 s gives 7 of 30 marks, 500 matches/s and 7500 / 500 = 15 s, shown as 0:15. done must not
// exceed total: total - done is unsigned, and the count of dots would go negative.
std::string Bar(uint64_t done, uint64_t total, double seconds) {
    constexpr int Width = 30;
    const double f = total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const int filled = static_cast<int>(f * Width);
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    char buf[160];
    std::snprintf(buf, sizeof buf, "\r[%s%s] %3.0f %%  %s / %s matches  %.0f matches/s  %d:%02d left ",
                  std::string(static_cast<size_t>(filled), '#').c_str(),
                  std::string(static_cast<size_t>(Width - filled), '.').c_str(), 100 * f, Thousands(done).c_str(),
                  Thousands(total).c_str(), rate, static_cast<int>(left) / 60, static_cast<int>(left) % 60);
    return buf;
}

}  // namespace

unsigned SimulateCommand::UsableCores() {
    // The cores this process may run on (taskset, a container's cpuset), not all of the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    // Reached when the affinity cannot be read. This may return 0 for unknown, which Parse turns
    // into one thread.
    return std::thread::hardware_concurrency();
}

// The policy and rule names come from the model, so a new one appears here by itself. The defaults
// and ranges are plain text and must be changed together with the values Parse and RunConfig use.
std::string SimulateCommand::Usage() {
    return "Usage: ludo simulate [--matches N] [--seats 2|3|4] [--players P1,P2,...] [--rules OPT,...]\n"
           "                     [--seed S] [--threads T] [--json FILE | --csv FILE] [--records DIR]\n"
           "Plays matches on the rules alone, with no window or sound, and prints each seat's figures.\n"
           "\n"
           "  --matches N      matches to play (default 10000)\n"
           "  --seats N        seats at the table, 2 to 4 (default 4, or one per player given)\n"
           "  --players LIST   one policy per seat, comma-separated (default random for every seat)\n"
           "                   policies: " +
           match::model::PolicyRegistry::Names() +
           "\n"
           "  --rules LIST     rule options, comma-separated (default none)\n"
           "                   options: " +
           [] {
               std::string names;
               for (auto o : match::model::RuleSet::All())
                   names += (names.empty() ? "" : ", ") + std::string(match::model::RuleSet::Name(o));
               return names;
           }() +
           "\n"
           "  --seed S         match k's draws depend only on S and k (default 1)\n"
           "  --threads T      threads to play on (default: the cores this process may use)\n"
           "  --json FILE      also write the figures as JSON\n"
           "  --csv FILE       also write the figures as CSV\n"
           "  --records DIR    write each match's record to DIR as match-<k>.json (watch one with --replay)\n"
           "\n"
           "Ctrl-C (or SIGTERM, SIGHUP) stops the run and prints the figures of the matches finished so far;\n"
           "the JSON or CSV file is written with them, and the exit status is 128 + the signal's number.\n";
}

// Returns at the first bad argument, so one sentence is reported at a time. The number of seats is
// settled before the colours, which depend on it. The file system is looked at but not changed;
// Run creates the records folder.
SimulateCommand::Parsed SimulateCommand::Parse(const std::vector<std::string>& args, unsigned cores) {
    auto bad = [](std::string message) { return Parsed{std::nullopt, std::move(message)}; };
    Options o;
    Raw raw;
    CLI::App cli;
    // Removes CLI11's built-in help, so that -h is an ordinary flag and Main prints Usage.
    cli.set_help_flag();
    cli.allow_extras();
    cli.add_flag("-h,--help", o.help)->disable_flag_override();
    auto text = [&](const char* name, std::optional<std::string>& out) { cli::AddText(cli, name, out); };
    text("--matches", raw.matches);
    text("--seats", raw.seats);
    text("--players", raw.players);
    text("--rules", raw.rules);
    text("--seed", raw.seed);
    text("--threads", raw.threads);
    text("--json", raw.json);
    text("--csv", raw.csv);
    text("--records", raw.records);
    if (std::string why = cli::Parse(cli, args); !why.empty()) return bad(why);
    // Comes before the values are checked, so --help works beside a bad value such as "--matches
    // x".
    if (o.help) return {o, ""};
    const auto missing = cli::Missing;
    match::sim::RunConfig& run = o.run;
    if (raw.matches) {
        if (missing(raw.matches)) return bad("--matches needs a number of matches");
        if (!ParseWhole(*raw.matches, run.matches) || run.matches == 0)
            return bad("--matches: '" + *raw.matches + "' is not a whole number of at least 1");
    }
    // --seats decides if given, else the number of players, else 4. "--players random,random"
    // alone makes a table of 2; with "--seats 3" it is refused, as the counts must agree.
    std::optional<int> seats;
    if (raw.seats) {
        int n = 0;
        if (missing(raw.seats)) return bad("--seats needs a number of seats");
        if (!ParseWhole(*raw.seats, n) || n < 2 || n > 4) return bad("--seats: '" + *raw.seats + "' is not 2, 3 or 4");
        seats = n;
    }
    if (raw.players) {
        if (missing(raw.players)) return bad("--players needs a policy per seat, e.g. random,random");
        run.players = SplitList(*raw.players);
        for (const std::string& name : run.players)
            if (!match::model::PolicyRegistry::Find(name))
                return bad("--players: no policy is called '" + name +
                           "' (there are: " + match::model::PolicyRegistry::Names() + ")");
        if (!seats && (run.players.size() < 2 || run.players.size() > 4))
            return bad("--players: " + std::to_string(run.players.size()) + " players, but a table seats 2 to 4");
        if (seats && run.players.size() != static_cast<size_t>(*seats))
            return bad("--players: " + std::to_string(run.players.size()) + " players for " + std::to_string(*seats) +
                       " seats");
        if (!seats) seats = static_cast<int>(run.players.size());
    }
    if (!seats) seats = 4;
    // Empty only when --players was not given, because SplitList returns at least one item.
    if (run.players.empty()) run.players.assign(static_cast<size_t>(*seats), "random");
    // The colours the table gives each number of seats.
    static constexpr std::array<std::array<int32_t, 4>, 3> Colors{{{0, 2}, {0, 1, 2}, {0, 1, 2, 3}}};
    // Row seats - 2 holds the colours: 2 seats take row 0, colours 0 and 2 (Yellow and Red). The
    // span is cut to the number of seats, which leaves out the zeros padding the shorter rows. The
    // result of Of is dereferenced unchecked, so each row must be a set of seats it accepts.
    run.seats = *match::model::Seats::Of(
        std::span(Colors[static_cast<size_t>(*seats - 2)].data(), static_cast<size_t>(*seats)));
    if (raw.rules) {
        // rfind from position 0 matches only at the start. A value such as "--seed" means the list
        // was left out and the next flag was taken for it. An empty text is not refused here and
        // goes on to FromText.
        if (raw.rules->rfind("--", 0) == 0) return bad("--rules needs a list of rule options");
        std::vector<std::string> unknown;
        run.rules = match::model::RuleSet::FromText(*raw.rules, &unknown);
        if (!unknown.empty()) return bad("--rules: no rule option is called '" + unknown.front() + "'");
    }
    if (raw.seed) {
        if (missing(raw.seed)) return bad("--seed needs a number");
        if (!ParseWhole(*raw.seed, run.seed))
            return bad("--seed: '" + *raw.seed + "' is not a whole number from 0 to 2^64-1");
    }
    // A count of 0 means the cores are unknown. This default stands unless --threads replaces it
    // below.
    run.threads = cores == 0 ? 1 : std::min(cores, MaxThreads);
    if (raw.threads) {
        if (missing(raw.threads)) return bad("--threads needs a number of threads");
        if (!ParseWhole(*raw.threads, run.threads) || run.threads == 0 || run.threads > MaxThreads)
            return bad("--threads: '" + *raw.threads + "' is not a whole number from 1 to " +
                       std::to_string(MaxThreads));
    }
    if (raw.json && raw.csv) return bad("--json and --csv exclude each other");
    // Both flags get the same checks. value points to an optional, so *value is the optional and
    // **value its text.
    for (const auto& [name, value, target] :
         {std::tuple{"--json", &raw.json, &o.json}, std::tuple{"--csv", &raw.csv, &o.csv}}) {
        if (!*value) continue;
        if (missing(*value)) return bad(std::string(name) + " needs a file");
        if (std::string why = CannotWrite(**value); !why.empty()) return bad(std::string(name) + ": " + why);
        *target = **value;
    }
    if (raw.records) {
        if (missing(raw.records)) return bad("--records needs a folder");
        std::error_code ec;
        const std::filesystem::path dir = *raw.records;
        // A folder that does not exist yet is accepted, since Run makes it; only something else
        // under that name is refused.
        if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
            return bad("--records: '" + *raw.records + "' is not a folder");
        o.run.records = dir;
    }
    return {o, ""};
}

// Returns 0 for a complete run, 2 when the records folder cannot be made, 1 when output could not
// be written, or 128 plus a signal's number for a run cut short.
int SimulateCommand::Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    const match::sim::RunConfig& config = options.run;
    if (!config.records.empty()) {
        std::string error;
        // A folder that cannot be made is a bad argument, found before anything is played.
        if (!engine::AtomicFile::MakeFolder(config.records, error)) {
            err << "ludo simulate: --records: " << error << '\n';
            return 2;
        }
    }
    // Cleared because a signal from an earlier Run in this process would stop this one at once. It
    // must happen before the handlers are installed, or a signal arriving in between would be
    // lost.
    interrupted.store(false);
    stopSignal.store(0);
    struct sigaction action {
    }, previous[std::size(StopSignals)]{};
    // The empty braces above zero the struct, sa_flags included. The previous actions are saved to
    // be put back after the matches.
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(StopSignals); ++i) sigaction(StopSignals[i], &action, &previous[i]);
    const auto began = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    // Stays empty when stdout is no terminal, so a pipe or a file receives no bars.
    std::function<void(uint64_t)> progress;
    if (terminal) progress = [&](uint64_t done) { out << Bar(done, config.matches, seconds()) << std::flush; };
    SimReport::Run report{config, match::sim::MatchRunner::Run(config, interrupted, progress), 0, false};
    report.seconds = seconds();
    // Judged by the count, not by the signal: one that arrives after the last match leaves a
    // complete run, with status 0.
    report.stopped = report.tally.matches < config.matches;
    // Put back before anything is printed, so that a second Ctrl-C during the output acts as it
    // did before the run.
    for (size_t i = 0; i < std::size(StopSignals); ++i) sigaction(StopSignals[i], &previous[i], nullptr);
    // Erases the progress bar, so the table starts on a clean line.
    if (terminal) out << "\r\033[K";
    out << SimReport::Table(report) << std::flush;
    // The shell's status for a run ended by a signal: 128 + its number (130, 143, 129).
    const int signal = stopSignal.load();
    // SIGINT is assumed when the run fell short with no signal recorded, so a short run does not
    // count as a success here.
    int status = report.stopped ? 128 + (signal ? signal : SIGINT) : 0;
    if (!config.records.empty()) {
        const uint64_t failed = report.tally.recordsFailed;
        out << report.tally.matches - failed << " match records in " << config.records.string() << '\n';
        if (failed) {
            err << "ludo simulate: " << failed << " records could not be written to " << config.records.string()
                << '\n';
            // Lost records do not hide the status of a signal; only a status of 0 becomes 1.
            status = status ? status : 1;
        }
    }
    const bool json = !options.json.empty();
    // Also done for a stopped run, with the figures so far. Parse lets at most one of the two be
    // set; if both were, JSON would win.
    if (json || !options.csv.empty()) {
        const std::filesystem::path& file = json ? options.json : options.csv;
        std::string error;
        if (!engine::AtomicFile::Write(file, json ? SimReport::Json(report) : SimReport::Csv(report), error)) {
            err << "ludo simulate: " << error << '\n';
            // Unlike lost records, this replaces a signal's status too: a caller who sees 128 or
            // more can count on the file having been written.
            status = 1;
        }
    }
    return status;
}

// Usage goes to err with status 2 after a bad argument, but to out with status 0 when it was asked
// for. isatty looks at the process's stdout while the bar is written to out, so out should be that
// same stream.
int SimulateCommand::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Parsed parsed = Parse(args, UsableCores());
    if (!parsed.options) {
        err << "ludo simulate: " << parsed.error << "\n\n" << Usage();
        return 2;
    }
    if (parsed.options->help) {
        out << Usage();
        return 0;
    }
    return Run(*parsed.options, out, err, ::isatty(STDOUT_FILENO) == 1);
}

}  // namespace app
