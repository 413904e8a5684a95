/*
 * Keeps the platform's server starter, and whether it has run, in one static Host; a successful
 * start hands its two addresses to OnlinePlay.
 */
#include "screens/online/OnlineHost.hpp"

#include "screens/online/OnlinePlay.hpp"

namespace screens {
namespace {

struct Host {
    OnlineHost::Starter start;
    bool running = false;
};

Host& Current() {
    static Host h;
    return h;
}

}  // namespace

void OnlineHost::SetStarter(Starter start) {
    Current() = Host{std::move(start), false};
}

bool OnlineHost::Available() {
    return static_cast<bool>(Current().start);
}

bool OnlineHost::Start(std::string& sentence) {
    Host& h = Current();
    if (!h.start) {
        sentence = "This game cannot host a room server here.";
        return false;
    }
    if (h.running) return true;
    std::string url, invite;
    // A failed start leaves running false and OnlinePlay untouched, so a later call tries again.
    if (!h.start(url, invite, sentence)) return false;
    h.running = true;
    OnlinePlay::SetServer(url);
    OnlinePlay::SetInviteBase(invite);
    return true;
}

}  // namespace screens
