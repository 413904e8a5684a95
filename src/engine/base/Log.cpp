/*
 * Sends log lines to the standard streams and to the captures that are alive, and fills numbered
 * placeholders in text. The level helpers go through Write, which records first and prints second,
 * so neither switch changes what a capture holds. Captures form a linked list through previous_,
 * with one shared pointer as its head.
 */
#include "engine/base/Log.hpp"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
std::atomic<bool> enabled{true};
std::atomic<bool> muted{false};
LogCapture* capture = nullptr;  // innermost capture; main thread only
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c = capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
    // The switch silences ordinary lines only: a warning or an error is never hidden from whoever runs the game.
    if (!muted.load() && (level != LogLevel::Info || enabled.load())) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        if (level != LogLevel::Info) std::fflush(out);
    }
}

void Log::SetEnabled(bool on) { enabled.store(on); }
bool Log::IsEnabled() { return enabled.load(); }
void Log::SetMuted(bool on) { muted.store(on); }

// The new capture becomes the head and remembers the old one. The destructor puts that one back,
// so captures must end in the reverse order of their creation.
LogCapture::LogCapture() : previous_(capture) { capture = this; }
LogCapture::~LogCapture() {
    // Captures nest like scopes.
    capture = previous_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.text == text;
    return n;
}

// A placeholder that is empty, not a number or past the last argument is copied as it stands: "{1}
// of {0}, {2}" with "9" and "4" gives "4 of 9, {2}".
std::string Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t idx = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
                    idx = idx * 10 + static_cast<size_t>(pattern[k] - '0');
                }
                if (digits && idx < args.size()) {
                    // The argument goes straight to the output and is not scanned again, so braces
                    // inside it stay as text.
                    out += args[idx];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
