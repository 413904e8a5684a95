#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

// What the game's command line and `ludo simulate` share: values taken as text and checked by us, so every
// refusal names the argument in our own words.
namespace app::cli {

// A whole number without sign or spaces, fitting T.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// An option whose value is kept as text for our own checks.
inline void AddText(CLI::App& app, const char* name, std::optional<std::string>& out) {
    app.add_option_function<std::string>(name, [&out](const std::string& v) { out = v; });
}

// A value that is missing or is the next option ("--frames --headless") counts as not given.
inline bool Missing(const std::optional<std::string>& v) {
    return v && (v->empty() || v->rfind("--", 0) == 0);
}

// An option that takes a value, given twice ("--seed 1 --seed 2"): which of the two was meant cannot be told.
inline std::string Repeated(CLI::App& app, const std::vector<std::string>& args) {
    std::vector<std::string> seen;
    for (const std::string& arg : args) {
        if (arg.rfind("--", 0) != 0 || arg.size() < 3) continue;
        const std::string name = arg.substr(0, arg.find('='));
        const CLI::Option* option = app.get_option_no_throw(name);
        if (!option || option->get_type_size() == 0) continue;  // a flag, or not ours
        for (const std::string& s : seen)
            if (s == name) return name + " is given twice; give it once";
        seen.push_back(name);
    }
    return {};
}

// Parses `args` (without the program name) into `app`, which allows extras; empty when it went well, else why.
inline std::string Parse(CLI::App& app, const std::vector<std::string>& args) {
    if (std::string twice = Repeated(app, args); !twice.empty()) return twice;
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the arguments last first
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        if (what.find("flag override") != std::string::npos)  // "--headless=yes"
            return "--" + what.substr(0, what.find(' ')) + " takes no value";
        return what.substr(0, what.find(':')) + " needs a value";
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    if (const std::vector<std::string> extra = app.remaining(); !extra.empty()) {
        const std::string& first = extra.front();
        if (first.rfind("-", 0) == 0) return "unknown option '" + first + "'";
        return "unexpected argument '" + first + "'";
    }
    return {};
}

}  // namespace app::cli
