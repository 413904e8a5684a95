#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Information lines go to stdout, warnings and errors to stderr. The output of information
// lines can be switched off; warnings and errors are always written unless muted (tools that feed the engine
// garbage on purpose). Lines are still produced either way and any active capture records them.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool on);
    static bool IsEnabled();
    // Silences warnings and errors too: for fuzzers and benchmarks, never for the game.
    static void SetMuted(bool on);
};

// Records every log line while it lives, whether output is on or off. Tests read it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // a line equal to text
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

// "{0}"-style formatting used by the game's log lines and labels.
std::string Format(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace engine
