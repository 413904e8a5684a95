/*
 * Carries out a script's commands in order against a ScriptHost and stops at the first that fails.
 * Each command maps to one host call, except that a dump is written to `out`. The result tells a
 * quit from a failure and gives the line where the run ended.
 */
#include "app/ScriptRunner.hpp"

#include "engine/data/InputFile.hpp"

namespace app {
namespace {

// Script text reaches the terminal escaped: a line may hold control bytes.
std::string Shown(const std::string& s) { return engine::InputFile::Printable(s); }

}  // namespace

ScriptRunner::Result ScriptRunner::Run(const Script& script, ScriptHost& host, std::ostream& out) {
    for (const ScriptCommand& c : script.Commands()) {
        // Asked before each command, so a quit during one keeps the next from starting. It is
        // reported with an empty error, not as a failure.
        if (host.QuitPending()) return {true, true, c.line, ""};
        // A host call can fail just because the game has stopped. That is reported like a quit,
        // and the error text is dropped.
        auto stop = [&c, &host](std::string error) {
            if (host.Stopped()) return Result{true, true, c.line, ""};
            return Result{false, false, c.line, std::move(error)};
        };
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                if (!host.RunFor(c.seconds)) return stop("the game stopped");
                break;
            case ScriptCommand::Kind::Tap: {
                std::string why;
                if (!host.Tap(c.text, &why)) return stop("tap " + Shown(c.text) + ": " + Shown(why));
                break;
            }
            case ScriptCommand::Kind::Roll:
                if (!host.ForceNextRoll(c.face))
                    return stop("roll " + std::to_string(c.face) + ": no match is running to roll in");
                break;
            case ScriptCommand::Kind::Key:
                // Printed without escaping, as Script::Parse accepts only known key names.
                if (!host.Key(c.text)) return stop("key " + c.text + ": the game stopped");
                break;
            case ScriptCommand::Kind::Type: {
                std::string why;
                if (!host.Type(c.text, &why)) return stop("type " + Shown(c.text) + ": " + Shown(why));
                break;
            }
            case ScriptCommand::Kind::Settle: {
                std::string why;
                if (!host.Settle(SettleLimit, &why)) return stop("settle: " + why);
                break;
            }
            case ScriptCommand::Kind::Screenshot:
                if (!host.Screenshot(c.text)) return stop("screenshot: cannot write '" + Shown(c.text) + "'");
                break;
            case ScriptCommand::Kind::Step:
                // This call reports no result, so there is nothing to check.
                host.SetFrameStep(c.seconds);
                break;
            case ScriptCommand::Kind::Dump:
                out << host.DumpLine() << '\n';
                // Flushed at once, so a program reading the output gets the line before the next
                // command runs.
                out.flush();
                break;
        }
    }
    return {};
}

}  // namespace app
