// Feeds arbitrary bytes to the automation script reader (--script files come from outside). Besides crashes and
// leaks it checks that every command it accepts is in range, and that the commands written back as a script read
// again the same.
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.hpp"

namespace {

using Kind = app::ScriptCommand::Kind;

bool Sound(const app::ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
            return std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= app::Script::MaxWait;
        case Kind::Step:
            return std::isfinite(c.seconds) && c.seconds >= app::Script::MinStep && c.seconds <= app::Script::MaxStep;
        case Kind::Roll:
            return c.face >= 1 && c.face <= 6;
        case Kind::Tap:
        case Kind::Screenshot:
        case Kind::Key:
            return !c.text.empty() && c.text.find_first_of(std::string_view("\n\0", 2)) == std::string::npos;
        case Kind::Dump:
        case Kind::Settle:
            return true;
    }
    return false;
}

std::string Line(const app::ScriptCommand& c) {
    char number[64];
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Step:
            std::snprintf(number, sizeof number, "%.17g", c.seconds);
            return std::string(c.kind == Kind::Wait ? "wait " : "step ") + number;
        case Kind::Roll:
            return "roll " + std::to_string(c.face);
        case Kind::Tap:
            return "tap " + c.text;
        case Kind::Screenshot:
            return "screenshot " + c.text;
        case Kind::Key:
            return "key " + c.text;
        case Kind::Dump:
            return "dump";
        case Kind::Settle:
            return "settle";
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto loaded = app::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!loaded.script) {
        // A refusal names its line.
        if (loaded.errorLine <= 0 || loaded.error.empty()) __builtin_trap();
        return 0;
    }
    std::string again;
    for (const auto& c : loaded.script->Commands()) {
        if (!Sound(c)) __builtin_trap();
        again += Line(c) + '\n';
    }
    const auto reread = app::Script::Parse(again);
    if (!reread.script || reread.script->Commands().size() != loaded.script->Commands().size()) __builtin_trap();
    for (size_t i = 0; i < reread.script->Commands().size(); ++i) {
        const auto& a = loaded.script->Commands()[i];
        const auto& b = reread.script->Commands()[i];
        if (a.kind != b.kind || a.seconds != b.seconds || a.face != b.face || a.text != b.text) __builtin_trap();
    }
    return 0;
}
