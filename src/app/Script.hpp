#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One line of an automation script.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Roll, Screenshot, Dump, Key, Settle, Step, Type };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // Wait, Step
    int face = 0;        // Roll
    std::string text;    // Tap: node path; Screenshot: file; Key: key name; Type: UTF-8 text
};

struct ScriptLoad;

// An automation script, checked whole before anything runs:
//   wait SECONDS | tap PATH | roll FACE | key NAME | type TEXT | settle | screenshot FILE | dump | step SECONDS,
// one a line (type: the rest of the line, typed into the field being edited);
// "#" starts a comment line.
class Script {
public:
    static ScriptLoad Parse(std::string_view text);
    static ScriptLoad Load(const std::filesystem::path& file);

    const std::vector<ScriptCommand>& Commands() const { return commands_; }

    static constexpr double MaxWait = 3600;
    static constexpr double MinStep = 0.001, MaxStep = 1;

private:
    std::vector<ScriptCommand> commands_;
};

struct ScriptLoad {
    std::optional<Script> script;  // empty: refused
    std::string error;             // "<line>: <what is wrong>", or why the file cannot be read
    int errorLine = 0;             // 0 when the file could not be read
};

}  // namespace app
