// Feeds arbitrary bytes to the automation script reader (--script files come from outside), through the file
// reader a real run uses. Besides crashes and leaks it checks that loading the file and parsing its bytes agree,
// that every command it accepts is in range, and that the commands written back as a script read again the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "app/Script.hpp"
#include "engine/data/InputFile.hpp"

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
        case Kind::Type:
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
        case Kind::Type:
            return "type " + c.text;
        case Kind::Dump:
            return "dump";
        case Kind::Settle:
            return "settle";
    }
    return {};
}

std::string scriptFile;  // one file, rewritten for every input

bool WriteInput(const uint8_t* data, size_t size) {
    const int fd = ::open(scriptFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/fuzz-script-XXXXXX";
    if (!::mkdtemp(folder)) __builtin_trap();
    static std::string made;
    made = folder;
    scriptFile = made + "/input.script";
    std::atexit([] {
        ::unlink(scriptFile.c_str());
        ::rmdir(made.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (scriptFile.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    if (!WriteInput(data, size)) __builtin_trap();
    const auto loaded = app::Script::Load(scriptFile);
    if (size > engine::InputFile::ScriptCap) {
        if (loaded.script || loaded.errorLine != 0) __builtin_trap();
        return 0;
    }
    const auto parsed = app::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // The reader refuses nothing a regular file under the cap holds: the file and its bytes read the same.
    if (static_cast<bool>(loaded.script) != static_cast<bool>(parsed.script) || loaded.error != parsed.error)
        __builtin_trap();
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
