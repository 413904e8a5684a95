/*
 * Turns the arguments of `ludo` into an Options value or a single message of refusal. CLI11 writes
 * flags straight into Options and values as text into RawOptions; once parsing has succeeded,
 * CheckValues converts that text and stops at the first bad value. OptionNames builds its list
 * from the same registration, so it follows the parser by itself.
 */
#include "app/CommandLine.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CliArgs.hpp"
#include "match/setup/TableOption.hpp"

namespace app {
namespace {

using cli::Missing;
using cli::ParseWhole;

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not all digits. On false, w and h may already have been overwritten, so the caller must drop
// them.
bool ParseSize(std::string_view s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseWhole(s.substr(0, x), w) && ParseWhole(s.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= CommandLine::MaxSide && h <= CommandLine::MaxSide;
}

// Values arrive as text and are checked here, so every refusal names the argument in our own words.
struct RawOptions {
    // Unset means the option was not given, which keeps the default in Options.
    std::optional<std::string> windowed, frames, seed, dataDir, assets, screenshot, script, replay, table, server;
};

// The parser keeps references to `o` and `raw`, so both must outlive its parse.
void AddGameOptions(CLI::App& cli, Options& o, RawOptions& raw) {
    // CLI11's built-in help flag already holds -h and --help; adding them again below would throw.
    cli.set_help_flag();  // our own usage text, below
    cli.allow_extras();   // reported by ourselves, as an unknown option or an unexpected argument
    // Without the disabled override CLI11 would accept "--headless=false"; now it raises the
    // mismatch that cli::Parse words as "takes no value".
    auto flag = [&](const char* names, bool& out) { cli.add_flag(names, out)->disable_flag_override(); };
    flag("-h,--help", o.help);
    flag("--version", o.version);
    flag("--headless", o.headless);
    flag("--fullscreen", o.fullscreen);
    auto text = [&](const char* name, std::optional<std::string>& out) { cli::AddText(cli, name, out); };
    text("--windowed", raw.windowed);
    text("--frames", raw.frames);
    text("--seed", raw.seed);
    text("--data-dir", raw.dataDir);
    text("--assets", raw.assets);
    text("--screenshot", raw.screenshot);
    text("--script", raw.script);
    text("--replay", raw.replay);
    text("--table", raw.table);
    text("--server", raw.server);
}

// A room server's WebSocket address: ws:// or wss://, a host, printable characters only, of a sane length.
bool ServerAddress(std::string_view url) {
    // The length of the matched prefix, 0 for neither, which is also the index of the host's first
    // character.
    const size_t scheme = url.rfind("wss://", 0) == 0 ? 6 : url.rfind("ws://", 0) == 0 ? 5 : 0;
    if (scheme == 0 || url.size() <= scheme || url.size() > 512) return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
    return url[scheme] != '/' && url[scheme] != ':';
}

// Empty when every value is good, else the reason.
std::string CheckValues(const RawOptions& raw, Options& o) {
    // Values are checked in this fixed order, whatever their order on the command line. A refusal
    // can leave `o` half filled, and Parse then discards it.
    if (raw.windowed) {
        if (Missing(raw.windowed)) return "--windowed needs a size, e.g. --windowed 1280x720";
        if (!ParseSize(*raw.windowed, o.width, o.height))
            return "--windowed: '" + *raw.windowed + "' is not a size WxH with sides from 1 to " +
                   std::to_string(CommandLine::MaxSide);
        // The flag was set during parsing, so the clash is found whichever of the two came first.
        if (o.fullscreen) return "--windowed and --fullscreen exclude each other";
    }
    if (raw.frames) {
        uint64_t n = 0;
        if (Missing(raw.frames)) return "--frames needs a number of frames";
        // A number too large for 64 bits fails in ParseWhole and gets the same message as 0.
        if (!ParseWhole(*raw.frames, n) || n == 0)
            return "--frames: '" + *raw.frames + "' is not a whole number of at least 1";
        o.frames = n;
    }
    if (raw.seed) {
        uint64_t n = 0;
        if (Missing(raw.seed)) return "--seed needs a number";
        // 0 is a valid seed, which is why Options holds an optional rather than a special number.
        if (!ParseWhole(*raw.seed, n)) return "--seed: '" + *raw.seed + "' is not a whole number from 0 to 2^64-1";
        o.seed = n;
    }
    if (raw.table) {
        if (Missing(raw.table)) return "--table needs seats, e.g. --table yellow=person,red=hard";
        auto parsed = match::TableOption::Parse(*raw.table);
        if (!parsed.table) return "--table: " + parsed.error;
        o.table = std::move(parsed.table);
    }
    if (raw.server) {
        if (Missing(raw.server)) return "--server needs an address, e.g. --server ws://192.168.1.20:7777/play";
        if (!ServerAddress(*raw.server))
            return "--server: '" + *raw.server + "' is not a ws:// or wss:// address, e.g. ws://192.168.1.20:7777/play";
        o.server = *raw.server;
    }
    const std::pair<const char*, const std::optional<std::string>*> paths[] = {
        {"--data-dir", &raw.dataDir}, {"--assets", &raw.assets}, {"--screenshot", &raw.screenshot},
        {"--script", &raw.script}, {"--replay", &raw.replay}};
    for (const auto& [name, value] : paths) {
        // name[2] is the first letter after the dashes: d and a are the two folder options, s and
        // r the files. A new path option starting with d or a would be called a folder.
        if (Missing(*value))
            return std::string(name) + " needs a " + (name[2] == 'd' || name[2] == 'a' ? "folder" : "file");
    }
    if (raw.dataDir) o.dataDir = *raw.dataDir;
    if (raw.assets) o.assets = *raw.assets;
    if (raw.screenshot) {
        // Found out now, not after the whole run has been played for a picture that cannot be kept.
        const std::filesystem::path file = *raw.screenshot;
        // A bare "shot.png" has an empty parent path, which is no directory, so the current folder
        // stands in.
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        // With an error code these checks return false instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(file, ec)) return "--screenshot: '" + file.string() + "' is a folder";
        if (!std::filesystem::is_directory(folder, ec))
            return "--screenshot: the folder '" + folder.string() + "' does not exist";
        o.screenshot = file;
    }
    if (raw.script) o.script = *raw.script;
    if (raw.replay) o.replay = *raw.replay;
    return {};
}

}  // namespace

// Typed by hand: a new option in AddGameOptions needs its line here, and 1280x720 must match the
// defaults in Options.
std::string CommandLine::Usage() {
    return "Usage: ludo [OPTIONS]\n"
           "       ludo simulate [OPTIONS]   play matches on the rules alone (see ludo simulate --help)\n"
           "       ludo review RECORD        each seat's chances over a recorded match (see ludo review --help)\n"
           "       ludo verify RECORD...     check the dice of a room's record (see ludo verify --help)\n"
           "Ludo for two to four seats on one screen, played by people or the computer.\n"
           "\n"
           "  --windowed WxH     open a window of that size (default 1280x720)\n"
           "  --fullscreen       start in full screen (F11 toggles it)\n"
           "  --data-dir DIR     keep the preferences in DIR\n"
           "  --assets DIR       read the game's assets from DIR\n"
           "  --seed N           fix the draws, for a match that can be replayed\n"
           "  --headless         no window and no sound; frames run on a virtual clock, as fast as they can\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --script FILE      run the automation script in FILE, then stop\n"
           "  --replay FILE      play back the match record in FILE (with --headless: then stop)\n"
           "  --table SEATS      who plays, for this run: colour=person|easy|normal|hard|expert,\n"
           "                     e.g. yellow=person,red=hard\n"
           "  --server URL       the room server for PLAY ONLINE, e.g. ws://192.168.1.20:7777/play\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Script lines: wait SECONDS | tap PATH | roll FACE | screenshot FILE | dump | # comment\n";
}

// Builds a parser that never parses, just to read its options back. CLI11 returns long names
// without dashes, and the short -h is left out.
std::vector<std::string> CommandLine::OptionNames() {
    Options o;
    RawOptions raw;
    CLI::App cli;
    AddGameOptions(cli, o, raw);
    std::vector<std::string> out;
    for (const CLI::Option* option : cli.get_options())
        for (const std::string& name : option->get_lnames()) out.push_back("--" + name);
    return out;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name; a null entry becomes an empty string, since building a
    // std::string from null is undefined.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Options o;
    RawOptions raw;
    CLI::App cli;
    AddGameOptions(cli, o, raw);
    auto bad = [](std::string message) { return Result{std::nullopt, std::move(message)}; };
    // Syntax comes before values, so "--frames 0 --bogus" reports the unknown option. Neither
    // --help nor --version skips the checks.
    if (std::string why = cli::Parse(cli, args); !why.empty()) return bad(why);
    if (std::string why = CheckValues(raw, o); !why.empty()) return bad(why);
    return {o, ""};
}

}  // namespace app
