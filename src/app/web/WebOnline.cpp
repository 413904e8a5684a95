#include "app/web/WebOnline.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "screens/online/ClientConnection.hpp"
#include "screens/online/OnlinePlay.hpp"

// clang-format off
// Texts go to C++ in memory of their own, freed there.
EM_JS(char*, page_server_url, (), {
    const pageNewText = (t) => { const n = lengthBytesUTF8(t) + 1; const p = _malloc(n); stringToUTF8(t, p, n); return p; };
    if (location.protocol !== "http:" && location.protocol !== "https:") return 0;
    return pageNewText((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/play");
});
EM_JS(char*, page_origin, (), {
    const pageNewText = (t) => { const n = lengthBytesUTF8(t) + 1; const p = _malloc(n); stringToUTF8(t, p, n); return p; };
    if (location.protocol !== "http:" && location.protocol !== "https:") return 0;
    return pageNewText(location.origin);
});
EM_JS(char*, page_invite_code, (), {
    const pageNewText = (t) => { const n = lengthBytesUTF8(t) + 1; const p = _malloc(n); stringToUTF8(t, p, n); return p; };
    const m = /[?&]room=([A-Za-z0-9]{6})(&|$)/.exec(location.search);
    return m ? pageNewText(m[1]) : 0;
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
    screens::OnlinePlay::SetServer(Taken(page_server_url()));
    // The seat of a room in play is kept in the tab's sessionStorage, so a reload takes it back.
    screens::OnlinePlay::SetFactory([] { return screens::ClientConnection::Make({}); });
    screens::OnlinePlay::SetInviteBase(Taken(page_origin()));
    screens::OnlinePlay::SetInvite(Taken(page_invite_code()));
    screens::OnlinePlay::SetSharer([](const std::string& text) { return page_share(text.c_str()) != 0; });
}

}  // namespace app
