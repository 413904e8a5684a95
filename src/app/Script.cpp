/*
 * Turns script text into a list of checked commands, or refuses the whole script at the first bad
 * line. Load reads the file and passes its bytes to Parse, which splits each line into a command
 * word and one argument, checks the argument for that command and appends the result. Commands
 * hold their own copies of the text, so the script can outlive the input. Errors name the line,
 * counted from 1 with blank and comment lines included.
 */
#include "app/Script.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/data/InputFile.hpp"
#include "engine/input/Keys.hpp"

namespace app {
namespace {

// Carriage returns count as blanks, so files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The whole text must be used up: as a double "1.5" passes and "1.5s" does not, and as an int
// "3.0" is refused because reading stops at the point.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// A line may hold anything, control bytes included: it is echoed in a form safe for a terminal.
std::string Shown(std::string_view s) { return engine::InputFile::Printable(s, 80); }

}  // namespace

ScriptLoad Script::Parse(std::string_view text) {
    Script script;
    int lineNo = 0;
    // Holds lineNo by reference, so each refusal carries the line being read at that moment.
    auto refuse = [&lineNo](const std::string& what) {
        return ScriptLoad{std::nullopt, std::to_string(lineNo) + ": " + what, lineNo};
    };
    size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop. Text ending in a newline yields one
    // more empty line, which is skipped.
    while (pos <= text.size()) {
        const size_t eol = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Comment lines have been dropped by now, so a NUL inside one is not refused.
        if (line.find('\0') != std::string_view::npos) return refuse("a NUL byte in the line");

        const size_t space = line.find_first_of(" \t");
        // Without a blank, `space` is npos and the word is the whole line. Otherwise the argument
        // is all the rest, inner blanks kept: "type Ana Maria" types "Ana Maria".
        const std::string_view word = line.substr(0, space);
        const std::string_view arg = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        ScriptCommand c;
        c.line = lineNo;
        if (word == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            // from_chars also accepts "inf" and "nan". A NaN would slip through both range
            // comparisons, as they are false for it, so isfinite has to refuse it.
            if (!ParseWhole(arg, c.seconds) || !std::isfinite(c.seconds) || c.seconds < 0 || c.seconds > MaxWait)
                return refuse("wait needs a number of seconds from 0 to 3600, got '" + Shown(arg) + "'");
        } else if (word == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (arg.empty()) return refuse("tap needs a node path, e.g. tap Canvas/ViewLayer/HomeView/startBtn");
            c.text = arg;
        } else if (word == "roll") {
            c.kind = ScriptCommand::Kind::Roll;
            if (!ParseWhole(arg, c.face) || c.face < 1 || c.face > 6)
                return refuse("roll needs a face from 1 to 6, got '" + Shown(arg) + "'");
        } else if (word == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            if (arg.empty()) return refuse("screenshot needs a file name, e.g. screenshot shot.png");
            c.text = arg;
        } else if (word == "step") {
            c.kind = ScriptCommand::Kind::Step;
            // The same NaN check as for wait; the lower bound also rules out a frame of zero
            // length.
            if (!ParseWhole(arg, c.seconds) || !std::isfinite(c.seconds) || c.seconds < MinStep || c.seconds > MaxStep)
                return refuse("step needs a frame length in seconds from 0.001 to 1, got '" + Shown(arg) + "'");
        } else if (word == "key") {
            c.kind = ScriptCommand::Kind::Key;
            // The name is looked up only to check it; the command keeps it as text.
            if (!engine::KeyInput::FromName(arg))
                return refuse(
                    "key needs a key name (space, enter, tab, left, right, up, down, 1 to 4, escape, h, s, backspace, "
                    "delete, home, end), got '" +
                    Shown(arg) + "'");
            c.text = arg;
        } else if (word == "type") {
            c.kind = ScriptCommand::Kind::Type;
            if (arg.empty()) return refuse("type needs the text to type, e.g. type Ana");
            c.text = arg;
        } else if (word == "settle") {
            c.kind = ScriptCommand::Kind::Settle;
            if (!arg.empty()) return refuse("settle takes no argument");
        } else if (word == "dump") {
            c.kind = ScriptCommand::Kind::Dump;
            if (!arg.empty()) return refuse("dump takes no argument");
        } else {
            return refuse("unknown command '" + Shown(word) +
                          "' (wait, tap, roll, key, type, settle, screenshot, dump, step)");
        }
        // Reached only by a line that passed its checks, so commands stay in file order with
        // nothing half-filled.
        script.commands_.push_back(std::move(c));
    }
    return {std::move(script), "", 0};
}

ScriptLoad Script::Load(const std::filesystem::path& file) {
    engine::InputFile::Result r = engine::InputFile::Read(file, engine::InputFile::Kind::Script);
    if (!r.bytes) {
        // A folder is one case of NotAFile; asking again allows a plainer message.
        if (r.status == engine::InputFile::Status::NotAFile && std::filesystem::is_directory(file))
            return {std::nullopt, "the script '" + file.string() + "' is a folder, not a file", 0};
        return {std::nullopt, "cannot read the script '" + file.string() + "': " + r.why, 0};
    }
    return Parse(*r.bytes);
}

}  // namespace app
