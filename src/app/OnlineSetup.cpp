#include "app/OnlineSetup.hpp"

#include <SDL.h>

#include "app/ServerHost.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"
#include "screens/online/ClientConnection.hpp"
#include "screens/online/OnlineHost.hpp"
#include "screens/online/OnlinePlay.hpp"

namespace app {

namespace {
constexpr const char* ServerKey = "onlineServer";
}

void SetUpOnline(const Options& options, engine::Engine& engine, ServerHost& host) {
    const std::string server = options.server.empty() ? engine.GetPrefs().GetString(ServerKey) : options.server;
    screens::OnlinePlay::SetServer(server);
    // The seat of a room in play is kept (mode 0600) in the data folder until the room ends.
    screens::OnlinePlay::SetFactory([folder = engine.GetPrefs().File().parent_path()] {
        return screens::ClientConnection::Make(folder);
    });
    screens::OnlinePlay::SetSharer([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    // Hosting listens on the local network: only for a person at a window, never for a headless run (the soak's
    // random taps, scripts, tests), which reaches a server only when told one with --server.
    if (!options.headless)
        screens::OnlineHost::SetStarter([&host](std::string& url, std::string& invite, std::string& sentence) {
            return host.Start(url, invite, sentence);
        });
}

}  // namespace app
