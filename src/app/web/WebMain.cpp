// The browser build's entry: starts the game and hands every animation frame of the page to it.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/web/WebApp.hpp"

namespace {

std::unique_ptr<app::WebApp> game;
std::string reply;  // what the last exported call returned, kept alive for the page to read

EM_BOOL OnAnimationFrame(double nowMs, void*) {
    game->Frame(nowMs);
    return EM_TRUE;
}

}  // namespace

// clang-format off
EM_JS(void, page_fail, (const char* why), {
    const text = "The game cannot start: " + UTF8ToString(why) + ".";
    console.error(text);
    const el = document.getElementById("notice");
    if (el) { el.textContent = text; el.hidden = false; }
    document.documentElement.setAttribute("data-view", "failed");
});
// A phone drops hidden pages without a word: what waits is written when the page is hidden or left.
EM_JS(void, page_save_on_hide, (), {
    const save = () => Module._WebSaveNow();
    window.addEventListener("pagehide", save);
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") save(); });
});
#ifdef LUDO_WEB_TEST_HOOKS
EM_JS(int, page_seed, (), {
    const m = /[?&]seed=([0-9]+)/.exec(location.search);
    return m ? Number(m[1]) : -1;
});
#endif
// clang-format on

extern "C" {

// Writes what waits to be saved.
EMSCRIPTEN_KEEPALIVE void WebSaveNow() {
    if (game) game->SaveNow();
}

#ifdef LUDO_WEB_TEST_HOOKS
// For the browser test only: a shipped page offers no way to look inside the game or to choose its die faces.

// "x y": where the node at `path` lies on the page, in CSS pixels; "" when it is missing or hidden.
EMSCRIPTEN_KEEPALIVE const char* WebLocate(const char* path) {
    engine::Vec2 at;
    reply = game && game->Locate(path, at, nullptr) ? std::to_string(at.x) + " " + std::to_string(at.y) : "";
    return reply.c_str();
}

// The game's state as one JSON object, as `dump` prints it on the desktop.
EMSCRIPTEN_KEEPALIVE const char* WebDump() {
    reply = game ? game->DumpLine() : "{}";
    return reply.c_str();
}

// The next roll shows `face` (1 to 6); 0 when there is no match to roll in.
EMSCRIPTEN_KEEPALIVE int WebForceRoll(int face) {
    return game && game->ForceNextRoll(face) ? 1 : 0;
}

// The main-thread cost of the frames since the last call, as JSON.
EMSCRIPTEN_KEEPALIVE const char* WebFrameTimes() {
    reply = game ? game->TakeFrameTimes() : "{}";
    return reply.c_str();
}

#endif  // LUDO_WEB_TEST_HOOKS

}  // extern "C"

int main() {
    game = std::make_unique<app::WebApp>();
    std::optional<uint64_t> seed;
#ifdef LUDO_WEB_TEST_HOOKS
    // A fixed seed makes every die face known in advance: the test's pages only.
    if (const int s = page_seed(); s >= 0) seed = static_cast<uint64_t>(s);
#endif
    std::string error;
    if (!game->Start(seed, &error)) {
        page_fail(error.c_str());
        return 1;
    }
    page_save_on_hide();
    emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
    return 0;
}
