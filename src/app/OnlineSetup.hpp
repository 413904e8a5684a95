#pragma once

#include <memory>

#include "app/CommandLine.hpp"

namespace engine {
class Engine;
}

namespace app {

class ServerHost;

// Online play on the desktop: the server named by --server or kept in the settings ("onlineServer"; none by
// default, so nothing online happens until a person asks), the clipboard for invite links, and hosting on this
// computer.
void SetUpOnline(const Options& options, engine::Engine& engine, ServerHost& host);

}  // namespace app
