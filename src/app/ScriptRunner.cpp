#include "app/ScriptRunner.hpp"

namespace app {

ScriptRunner::Result ScriptRunner::Run(const Script& script, ScriptHost& host, std::ostream& out) {
    for (const ScriptCommand& c : script.Commands()) {
        if (host.QuitPending()) return {true, true, c.line, ""};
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
                if (!host.Tap(c.text, &why)) return stop("tap " + c.text + ": " + why);
                break;
            }
            case ScriptCommand::Kind::Roll:
                if (!host.ForceNextRoll(c.face))
                    return stop("roll " + std::to_string(c.face) + ": no match is running to roll in");
                break;
            case ScriptCommand::Kind::Key:
                if (!host.Key(c.text)) return stop("key " + c.text + ": the game stopped");
                break;
            case ScriptCommand::Kind::Settle: {
                std::string why;
                if (!host.Settle(SettleLimit, &why)) return stop("settle: " + why);
                break;
            }
            case ScriptCommand::Kind::Screenshot:
                if (!host.Screenshot(c.text)) return stop("screenshot: cannot write '" + c.text + "'");
                break;
            case ScriptCommand::Kind::Dump:
                out << host.DumpLine() << '\n';
                out.flush();
                break;
        }
    }
    return {};
}

}  // namespace app
