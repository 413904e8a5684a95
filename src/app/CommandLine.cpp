#include "app/CommandLine.hpp"

#include <charconv>
#include <string_view>

namespace app {
namespace {

template <class T>
bool ParseWhole(std::string_view s, T& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseSize(std::string_view s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return ParseWhole(s.substr(0, x), w) && ParseWhole(s.substr(x + 1), h) && w >= 1 && h >= 1 &&
           w <= CommandLine::MaxSide && h <= CommandLine::MaxSide;
}

}  // namespace

std::string CommandLine::Usage() {
    return "Usage: ludo [OPTIONS]\n"
           "Pass-and-play Ludo for four seats on one screen.\n"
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
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "Script lines: wait SECONDS | tap PATH | roll FACE | screenshot FILE | dump | # comment\n";
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Options o;
    bool windowed = false;
    auto bad = [](std::string message) { return Result{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Takes the option's value, from "--name=value" or the next argument.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                out = args[++i];
            } else {
                return false;
            }
            return !out.empty();
        };
        auto flag = [&](bool& out) {
            out = true;
            return !inlineValue;
        };
        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return bad("--help takes no value");
        } else if (name == "--version") {
            if (!flag(o.version)) return bad("--version takes no value");
        } else if (name == "--headless") {
            if (!flag(o.headless)) return bad("--headless takes no value");
        } else if (name == "--fullscreen") {
            if (!flag(o.fullscreen)) return bad("--fullscreen takes no value");
        } else if (name == "--windowed") {
            if (!value(v)) return bad("--windowed needs a size, e.g. --windowed 1280x720");
            if (!ParseSize(v, o.width, o.height))
                return bad("--windowed: '" + v + "' is not a size WxH with sides from 1 to " + std::to_string(MaxSide));
            windowed = true;
        } else if (name == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return bad("--frames needs a number of frames");
            if (!ParseWhole(v, n) || n == 0) return bad("--frames: '" + v + "' is not a whole number of at least 1");
            o.frames = n;
        } else if (name == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return bad("--seed needs a number");
            if (!ParseWhole(v, n)) return bad("--seed: '" + v + "' is not a whole number from 0 to 2^64-1");
            o.seed = n;
        } else if (name == "--data-dir" || name == "--assets" || name == "--screenshot" || name == "--script") {
            if (!value(v))
                return bad(name + " needs a " + (name == "--data-dir" || name == "--assets" ? "folder" : "file"));
            (name == "--data-dir"     ? o.dataDir
             : name == "--assets"     ? o.assets
             : name == "--screenshot" ? o.screenshot
                                      : o.script) = v;
        } else if (name.rfind("-", 0) == 0) {
            return bad("unknown option '" + args[i] + "'");
        } else {
            return bad("unexpected argument '" + args[i] + "'");
        }
    }
    if (windowed && o.fullscreen) return bad("--windowed and --fullscreen exclude each other");
    return {o, ""};
}

}  // namespace app
