/*
 * Reads a recorded match, estimates every seat's chances after each turn and reports them as text,
 * CSV and a chart. Main hands the arguments to Parse and, unless they are refused or ask for help,
 * the resulting options to Run. Run turns the record into positions, the positions into points and
 * the points into swings; each stage needs the one before. The exit status is 0 for success, 1
 * when reading or writing fails and 2 for bad arguments.
 */
#include "app/ReviewCommand.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/CliArgs.hpp"
#include "app/ReviewChart.hpp"
#include "app/SimulateCommand.hpp"
#include "engine/data/AtomicFile.hpp"
#include "match/GameData.hpp"
#include "match/record/RecordStore.hpp"
#include "match/sim/MatchReview.hpp"

namespace app {
namespace {

using match::sim::MatchReview;

constexpr int32_t MaxRollouts = 1'000'000;
constexpr unsigned MaxThreads = 1024;

// Rounds to whole percents: 0.256 becomes "26 %".
std::string Percent(float chance) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f %%", 100.0 * static_cast<double>(chance));
    return buf;
}

// Row 0 is the position before the first turn. A negative seat means that nobody played, which
// leaves the second column empty. With two seats named A and B, a row reads "3,B,0.2500,0.7500".
std::string Csv(const std::vector<MatchReview::Point>& points, const std::vector<std::string>& names) {
    std::string out = "turn,played";
    for (const std::string& n : names) out += "," + n;
    out += '\n';
    for (size_t i = 0; i < points.size(); ++i) {
        out += std::to_string(i) + "," + (points[i].seat < 0 ? "" : names[static_cast<size_t>(points[i].seat)]);
        for (size_t q = 0; q < names.size(); ++q) {
            char buf[16];
            std::snprintf(buf, sizeof buf, ",%.4f", static_cast<double>(points[i].chance[q]));
            out += buf;
        }
        out += '\n';
    }
    return out;
}

}  // namespace

std::string ReviewCommand::Usage() {
    return "Usage: ludo review RECORD [--png FILE] [--csv FILE] [--rollouts N] [--threads T]\n"
           "Each seat's chance to win after every turn of a recorded match, estimated by playing the match out\n"
           "from there many times with the normal computer in every seat, and the three turns that changed the\n"
           "chances most.\n"
           "\n"
           "  --png FILE       also draw the chances as a chart\n"
           "  --csv FILE       also write the chances as CSV, a line a turn\n"
           "  --rollouts N     matches played out from each position (default " +
           std::to_string(MatchReview::DefaultRollouts) +
           ")\n"
           "  --threads T      threads to play on (default: the cores this process may use)\n";
}

ReviewCommand::Parsed ReviewCommand::Parse(const std::vector<std::string>& args, unsigned cores) {
    auto bad = [](std::string message) { return Parsed{std::nullopt, std::move(message)}; };
    Options o;
    // A core count of 0 stands for unknown and gives one thread. The cap keeps the default within
    // the range that --threads accepts.
    o.threads = cores == 0 ? 1 : std::min(cores, MaxThreads);
    std::vector<std::string> rest = args;
    // The record counts only as the first argument and is taken out before CLI11 sees the rest:
    // "match.json --png a.png" leaves "--png a.png". A first argument with a leading "-" is left
    // to the option parser.
    if (!rest.empty() && rest.front().rfind("-", 0) != 0) {
        o.record = rest.front();
        rest.erase(rest.begin());
    }
    std::optional<std::string> png, csv, rollouts, threads;
    CLI::App cli;
    // CLI11's built-in help flag is removed so that -h and --help can be an ordinary flag, which
    // Main answers with Usage.
    cli.set_help_flag();
    cli.allow_extras();
    cli.add_flag("-h,--help", o.help)->disable_flag_override();
    cli::AddText(cli, "--png", png);
    cli::AddText(cli, "--csv", csv);
    cli::AddText(cli, "--rollouts", rollouts);
    cli::AddText(cli, "--threads", threads);
    if (std::string why = cli::Parse(cli, rest); !why.empty()) return bad(why);
    // Help is settled before the other checks, so it needs no record and a bad --rollouts beside
    // it goes unreported.
    if (o.help) return {o, ""};
    if (o.record.empty()) return bad("needs a record file, e.g. ludo review match.json");
    // Pairs each file option with the field it fills. An option that was not given leaves its path
    // empty, which Run takes as nothing to write.
    for (const auto& [name, value, target] : {std::tuple{"--png", &png, &o.png}, std::tuple{"--csv", &csv, &o.csv}}) {
        if (!*value) continue;
        if (cli::Missing(*value)) return bad(std::string(name) + " needs a file");
        *target = **value;
    }
    // ParseWhole writes straight into `o`, but `o` is returned only once the range has been
    // checked. An explicit 0 is refused, although 0 in Options selects the default.
    if (rollouts && (cli::Missing(rollouts) || !cli::ParseWhole(*rollouts, o.rollouts) || o.rollouts < 1 ||
                     o.rollouts > MaxRollouts))
        return bad("--rollouts: '" + rollouts.value_or("") + "' is not a whole number from 1 to " +
                   std::to_string(MaxRollouts));
    // Without the option, the thread count worked out from the cores stays.
    if (threads &&
        (cli::Missing(threads) || !cli::ParseWhole(*threads, o.threads) || o.threads == 0 || o.threads > MaxThreads))
        return bad("--threads: '" + threads.value_or("") + "' is not a whole number from 1 to " +
                   std::to_string(MaxThreads));
    return {o, ""};
}

int ReviewCommand::Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
    std::string error;
    const std::optional<match::MatchRecord> record = match::RecordStore::ReadFile(options.record, error);
    if (!record) {
        err << "ludo review: " << error << '\n';
        return 1;
    }
    match::model::RuleSet rules;
    const auto positions = MatchReview::Positions(*record, rules, error);
    if (!positions) {
        err << "ludo review: '" << options.record.string() << "' " << error << '\n';
        return 1;
    }
    std::vector<std::string> names;
    std::vector<int> colors;
    for (const match::MatchRecord::Seat& s : record->seats) {
        names.emplace_back(match::ColorName(static_cast<match::ColorEnum>(s.color & 3)));
        // The raw colour value is passed on, since WritePng masks it itself; the name above needs
        // its own mask.
        colors.push_back(s.color);
    }
    const auto began = std::chrono::steady_clock::now();
    std::function<void(size_t)> progress;
    // Off a terminal `progress` stays empty, so redirected output holds no bar.
    if (terminal)
        progress = [&](size_t done) {
            constexpr size_t Width = 30;
            // Whole-number division: 10 of 40 turns fill 10 * 30 / 40 = 7 of the 30 cells. A match
            // without positions shows a full bar instead of dividing by zero.
            const size_t filled = positions->empty() ? Width : done * Width / positions->size();
            out << "\r[" << std::string(filled, '#') << std::string(Width - filled, '.') << "] " << done << " / "
                << positions->size() << " turns " << std::flush;
        };
    // Nothing sets this flag; it is here because MatchReview::Run takes one, and this command
    // plays to the end.
    const std::atomic<bool> stop{false};
    const int32_t rollouts = options.rollouts > 0 ? options.rollouts : MatchReview::DefaultRollouts;
    const auto points = MatchReview::Run(*positions, rules, rollouts, options.threads, stop, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Returns to the start of the line and erases it, so the report replaces the progress bar.
    if (terminal) out << "\r\033[K";
    const auto swings = MatchReview::Swings(points);
    char head[160];
    // The first point is the start, before any turn, so 41 points make 40 turns.
    std::snprintf(head, sizeof head, "%zu turns, %d rollouts a turn, %.1f s\n", points.size() - 1, rollouts, seconds);
    out << head << "at the start:";
    for (size_t q = 0; q < names.size(); ++q) out << ' ' << names[q] << ' ' << Percent(points.front().chance[q]);
    out << "\nthe turns that changed the chances most:\n";
    // A swing compares its point with the one before, so its index must be at least 1. The seat
    // whose chance is shown need not be the one that played the turn.
    for (const auto& s : swings) {
        const auto seat = static_cast<size_t>(s.seat);
        const int32_t mover = points[s.point].seat;
        out << "  turn " << s.point << " (" << (mover < 0 ? std::string("-") : names[static_cast<size_t>(mover)])
            << " played): " << names[seat] << ' ' << Percent(points[s.point - 1].chance[seat]) << " -> "
            << Percent(points[s.point].chance[seat]) << '\n';
    }
    // A failed CSV does not stop the chart: each failure is printed, and either one makes the
    // status 1.
    int status = 0;
    if (!options.csv.empty() && !engine::AtomicFile::Write(options.csv, Csv(points, names), error)) {
        err << "ludo review: " << error << '\n';
        status = 1;
    }
    if (!options.png.empty()) {
        // WritePng reports success by an empty text, so a message left from the CSV would make a
        // good chart look failed.
        error.clear();
        if (!ReviewChart::WritePng(points, swings, colors, options.png, error)) {
            err << "ludo review: " << error << '\n';
            status = 1;
        }
    }
    return status;
}

int ReviewCommand::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Parsed parsed = Parse(args, SimulateCommand::UsableCores());
    if (!parsed.options) {
        err << "ludo review: " << parsed.error << "\n\n" << Usage();
        return 2;
    }
    if (parsed.options->help) {
        out << Usage();
        return 0;
    }
    // The terminal test looks at the process's standard output, whatever stream `out` is.
    return Run(*parsed.options, out, err, ::isatty(STDOUT_FILENO) == 1);
}

}  // namespace app
