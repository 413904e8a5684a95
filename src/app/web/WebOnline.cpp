#include "app/web/WebOnline.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "screens/online/ClientConnection.hpp"
#include "screens/online/OnlinePlay.hpp"

// clang-format off
// What the page's address says: 0 the server's socket (ws or wss by the page's scheme, its /play), 1 its origin,
// 2 the room code of an invite link. Texts go to C++ in memory of their own, freed there; none: 0.
EM_JS(char*, page_address_part, (int which), {
    if (location.protocol !== "http:" && location.protocol !== "https:") return 0;
    let text = "";
    if (which === 0) text = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/play";
    if (which === 1) text = location.origin;
    if (which === 2) {
        const code = new URLSearchParams(location.search).get("room") || "";
        text = code.length === 6 && !/[^A-Za-z0-9]/.test(code) ? code : "";
    }
    if (!text) return 0;
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// A phone's share sheet where there is one, else the clipboard.
EM_JS(int, page_share, (const char* text), {
    const t = UTF8ToString(text);
    try {
        if (navigator.share) { navigator.share({url: t}).catch(() => {}); return 1; }
        if (navigator.clipboard) { navigator.clipboard.writeText(t).catch(() => {}); return 1; }
    } catch (e) {}
    return 0;
});
// clang-format on

namespace app {
namespace {

std::string Taken(char* text) {
    if (!text) return {};
    std::string s = text;
    std::free(text);
    return s;
}

}  // namespace

void SetUpWebOnline() {
    screens::OnlinePlay::SetServer(Taken(page_address_part(0)));
    // The seat of a room in play is kept in the tab's sessionStorage, so a reload takes it back.
    screens::OnlinePlay::SetFactory([] { return screens::ClientConnection::Make({}); });
    screens::OnlinePlay::SetInviteBase(Taken(page_address_part(1)));
    screens::OnlinePlay::SetInvite(Taken(page_address_part(2)));
    screens::OnlinePlay::SetSharer([](const std::string& text) { return page_share(text.c_str()) != 0; });
}

}  // namespace app
