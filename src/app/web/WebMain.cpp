// The browser build's entry: starts the game and runs its frames when it wants them.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>

#include "app/web/WebApp.hpp"

namespace {

std::unique_ptr<app::WebApp> game;
std::string reply;  // what the last exported call returned, kept alive for the page to read

}  // namespace

// clang-format off
// The page's frames come only when the game wants one: an animation frame while anything moves, else a timeout
// for the next thing due, then an animation frame. Input, a resize, the page shown again or a timer's expiry wake
// the loop at once (Module.wakeLoop); a page with nothing to do runs nothing at all.
EM_JS(void, loop_install, (), {
    const loop = Module.loop = {frame: 0, timer: 0};
    const run = now => { loop.frame = 0; Module._WebFrame(now); };
    Module.wakeLoop = () => {
        if (loop.timer) { clearTimeout(loop.timer); loop.timer = 0; }
        if (!loop.frame) loop.frame = requestAnimationFrame(run);
    };
    window.addEventListener("resize", Module.wakeLoop);
    document.addEventListener("visibilitychange", Module.wakeLoop);
    Module.wakeLoop();
});
EM_JS(void, loop_next, (double waitMs), {
    const loop = Module.loop;
    if (!(waitMs > 0)) { Module.wakeLoop(); return; }
    if (loop.frame) return;  // woken during the frame
    if (loop.timer) clearTimeout(loop.timer);
    loop.timer = setTimeout(() => { loop.timer = 0; Module.wakeLoop(); }, waitMs);
});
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

// One frame of the game, then the next one asked for.
EMSCRIPTEN_KEEPALIVE void WebFrame(double nowMs) {
    if (game) loop_next(game->Frame(nowMs));
}

// The music's bytes, fetched by the page after the start; copied before the call returns.
EMSCRIPTEN_KEEPALIVE void WebMusicArrived(const unsigned char* bytes, int size) {
    if (game && size >= 0) (void)game->MusicArrived(bytes, static_cast<size_t>(size));
}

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
    loop_install();
    return 0;
}
