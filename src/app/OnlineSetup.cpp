#include "app/OnlineSetup.hpp"

#include <SDL.h>

#include "app/ServerHost.hpp"
#include "engine/Engine.hpp"
#include "engine/data/Prefs.hpp"
#include "screens/online/OnlineHost.hpp"
#include "screens/online/OnlinePlay.hpp"

namespace app {

namespace {
constexpr const char* ServerKey = "onlineServer";
}

void SetUpOnline(const Options& options, engine::Engine& engine, ServerHost& host) {
    const std::string server = options.server.empty() ? engine.GetPrefs().GetString(ServerKey) : options.server;
    screens::OnlinePlay::SetServer(server);
    screens::OnlinePlay::SetSharer([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    screens::OnlineHost::SetStarter([&host](std::string& url, std::string& invite, std::string& sentence) {
        return host.Start(url, invite, sentence);
    });
}

}  // namespace app
