#include "app/web/WebApp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <emscripten.h>

#include "app/AppIdentity.hpp"
#include "app/GameHooks.hpp"
#include "app/SceneLookup.hpp"
#include "core/services/AudioManager.hpp"
#include "core/services/ResCatalog.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/data/Resources.hpp"
#include "engine/data/SaveQueue.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/platform/Letterbox.hpp"
#include "engine/platform/web/WebAudio.hpp"
#include "engine/platform/web/WebCanvas.hpp"
#include "engine/platform/web/WebRenderer.hpp"
#include "engine/platform/web/WebTextInput.hpp"
#include "engine/platform/web/WebTimer.hpp"
#include "app/web/WebOnline.hpp"
#include "engine/SceneManager.hpp"
#include "engine/time/Task.hpp"
#include "engine/tween/TweenManager.hpp"

// clang-format off
// Above home (the board, a pop-up) the page keeps one history entry of its own, so a phone's back gesture
// stays in the game: it arrives as the Back key, which closes the pop-up on top or asks to pause.
EM_JS(void, page_set_view, (const char* name), {
    const view = UTF8ToString(name);
    document.documentElement.setAttribute("data-view", view);
    const inGame = view !== "" && view !== "HomeView";
    if (inGame && !(history.state && history.state.ludo)) history.pushState({ludo: true}, "");
});
EM_JS(void, page_history_install, (), {
    window.addEventListener("popstate", () => {
        const view = document.documentElement.getAttribute("data-view");
        if (view && view !== "HomeView" && Module.input) Module.input.push([4, 0, 0]);
    });
});
// Once the home view is up: the page may register its worker, and the music, which the start did without, is
// fetched; it plays when it arrives.
EM_JS(void, page_home_ready, (), {
    if (Module.onHomeReady) Module.onHomeReady();
    const file = Module.musicFile;
    if (!file) return;
    fetch(file)
        .then(r => { if (!r.ok) throw new Error("HTTP " + r.status); return r.arrayBuffer(); })
        .then(buffer => {
            const bytes = new Uint8Array(buffer);
            const at = Module._malloc(Math.max(1, bytes.length));
            if (!at) throw new Error("no memory for it");
            HEAPU8.set(bytes, at);
            Module._WebMusicArrived(at, bytes.length);
            Module._free(at);
            if (Module.wakeLoop) Module.wakeLoop();
        })
        .catch(e => console.warn("The music could not be loaded (" + e.message + "); the game plays on without it."));
});
// A timer's expiry waits in the frame queue: the sleeping frame loop must come for it.
EM_JS(void, page_wake, (), {
    if (Module.wakeLoop) Module.wakeLoop();
});
// clang-format on

namespace app {
namespace {

constexpr const char* StartScene = "Loading";
constexpr const char* AssetsRoot = "/assets";  // where the page's packaged files are mounted
constexpr const char* DataDir = "ludo";        // local storage items are named after it

}  // namespace

WebApp::WebApp() = default;

WebApp::~WebApp() {
    typing_.reset();
    if (engine_) engine_->Shutdown();
}

bool WebApp::Start(std::optional<uint64_t> seed, std::string* error) {
    engine::EngineOptions eo;
    eo.app = Identity();
    eo.assetsRoot = AssetsRoot;
    eo.dataDir = DataDir;
    // No threads in the page: loads finish through the frame queue, timers are the page's own.
    eo.loaderThread = false;
    eo.virtualTimer = true;
    // Every save at once: a page may be closed before its next frame, and local storage writes cost little.
    eo.saveGap = 0;
    engine_ = std::make_unique<engine::Engine>(eo);
    engine_->SetTimer(std::make_unique<engine::WebTimer>([e = engine_.get()](std::function<void()> fn) {
        e->Post(std::move(fn));
        page_wake();
    }));

    canvas_ = std::make_unique<engine::WebCanvas>("#canvas");
    typing_ = std::make_unique<engine::WebTextInput>(engine_->Typing());
    engine::WebRendererOptions ro;
    ro.fontFamily = "\"DejaVu Sans\", sans-serif";
    auto renderer = std::make_unique<engine::WebRenderer>(ro);
    renderer_ = renderer.get();
    engine_->SetRenderer(std::move(renderer));
    if (auto audio = engine::WebAudio::Open()) engine_->SetAudio(std::move(audio));

    canvas_->SetCanvasSize(engine::Letterbox::CanvasFor(canvas_->OutputSize()));
    engine_->SetCanvasSize(engine::Letterbox::CanvasFor(canvas_->OutputSize()));

    page_history_install();
    RegisterAllComponents();
    PrepareResources(*engine_);
    SetUpWebOnline();
    // A page whose data does not carry the music fetches it after the start (MusicArrived): the loading scene
    // leaves it out.
    musicLate_ = !engine_->Res().Resolve(engine::ResourceKind::AudioClip, core::AudioManager::MusicClip);
    if (musicLate_) {
        auto& audios = core::ResCatalog::AudioPathEnum;
        audios.erase(std::remove(audios.begin(), audios.end(), core::AudioManager::MusicClip), audios.end());
    }
    automation_ = MakeGameAutomation(*engine_);
    if (seed) automation_->Seed(*seed);

    const std::string startPath = std::string("Scenes/") + StartScene;
    if (!engine_->Res().Resolve(engine::ResourceKind::Template, startPath)) {
        if (error) *error = "the start scene \"" + startPath + "\" is missing from the page's files";
        return false;
    }
    std::string why;
    if (!engine_->Scenes().LoadScene(StartScene, &why)) {
        if (error) *error = "cannot start the scene \"" + startPath + "\": " + why;
        return false;
    }
    return true;
}

double WebApp::Frame(double nowMs) {
    const double start = emscripten_get_now();
    bool busy = canvas_->FitToPage();
    if (busy) renderer_->Invalidate();
    const engine::Vec2 canvas = engine::Letterbox::CanvasFor(canvas_->OutputSize());
    canvas_->SetCanvasSize(canvas);
    engine_->SetCanvasSize(canvas);
    std::vector<engine::WebInputEvent> events;
    for (engine::WebInputEvent e; canvas_->Poll(e);) events.push_back(e);
    const bool typed = typing_->Pump();
    busy = busy || typed || !events.empty() || pendingRelease_;
    // Input keeps the page awake; so does anything that still moves once the pulses rest (a computer's turn):
    // a few frames in a row that want the next at once, not the one frame that settles the pulses.
    movingAtRest_ = restedLastFrame_ && engine_->NextFrameIn() <= 0 ? movingAtRest_ + 1 : 0;
    if (busy || lastActiveMs_ < 0 || movingAtRest_ >= 3) lastActiveMs_ = nowMs;
    const bool resting = nowMs - lastActiveMs_ >= RestAfterMs;
    engine_->Tweens().SetPacedResting(resting);
    float dt = 1.0f / 60.0f;
    if (lastMs_ >= 0) {
        // After an idle wait, the wait goes by in one step, as in the desktop loop.
        const double most = idled_ ? double{MaxIdle + MaxStep} : double{MaxStep};
        dt = static_cast<float>(std::clamp((nowMs - lastMs_) / 1000.0, 0.0, most));
    }
    lastMs_ = nowMs;
    restedLastFrame_ = resting;

    if (pendingRelease_) {
        engine_->Pointer().Up(*pendingRelease_);
        pendingRelease_.reset();
    }
    for (const engine::WebInputEvent& e : events) {
        using Type = engine::WebInputEvent::Type;
        switch (e.type) {
            case Type::PointerDown:
                engine_->Pointer().Down(e.canvas);
                break;
            case Type::PointerUp:
                engine_->Pointer().Up(e.canvas);
                break;
            case Type::PointerMove:
                engine_->Pointer().Move(e.canvas);
                break;
            case Type::Back:
                // As on the desktop: Escape ends typing in a field, else closes the pop-up on top through its close
                // button; with none, the screen underneath decides (the board asks to pause).
                if (engine_->Typing().Active()) {
                    engine_->Keys().Press({engine::Key::Escape, false});
                } else if (engine::Node* button = SceneLookup::TopPopupCloseButton(engine_->CurrentScene())) {
                    if (!pendingRelease_) {
                        pendingRelease_ = engine::CanvasPositionOf(button);
                        engine_->Pointer().Down(*pendingRelease_);
                    }
                } else {
                    engine_->Keys().Press({engine::Key::Escape, false});
                }
                break;
            case Type::KeyDown:
                engine_->Keys().Press({e.key, e.shift});
                break;
            case Type::Resized:
            case Type::None:
                break;
        }
    }
    cameras_.Follow(engine_->CurrentScene(), canvas_->OutputSize());
    engine_->Tick(dt);
    Publish();
    frameMs_.push_back(emscripten_get_now() - start);
    renderMs_.push_back(renderer_->GetStats().lastRenderMs);
    if (frameMs_.size() > 100000) {
        frameMs_.clear();
        renderMs_.clear();
    }
    // Nothing moves and nothing waits: no frame until the next thing is due (input wakes the page sooner), so
    // an idle page costs nothing. The wait then goes by in one step, as in the desktop loop.
    const double idle = pendingRelease_ ? 0.0 : std::min(engine_->NextFrameIn(), double{MaxIdle});
    idled_ = idle > 1.0 / 60.0;
    // A millisecond late rather than early: a frame before the due time would only ask for another at once.
    return idled_ ? std::ceil(idle * 1000.0) + 1.0 : 0.0;
}

void WebApp::SaveNow() {
    if (!engine_) return;
    engine_->GetPrefs().SaveIfDirty();
    (void)engine_->Saves().Flush();  // a failure is logged where the save was asked for
}

// The page can tell which view is on top: scripts and styles may follow it.
void WebApp::Publish() {
    const nlohmann::json top = SceneAutomation::TopViewName(*engine_);
    const std::string name = top.is_string() ? top.get<std::string>() : "";
    if (name == publishedView_) return;
    publishedView_ = name;
    page_set_view(name.c_str());
    if (name == "HomeView" && !homeShown_) {
        homeShown_ = true;
        page_home_ready();
    }
}

bool WebApp::MusicArrived(const uint8_t* bytes, size_t size) {
    if (!musicLate_ || musicArrived_ || !bytes) return false;
    // Where the packaged music would lie: the game's resources find it there from now on.
    const std::filesystem::path file =
        std::filesystem::path(AssetsRoot) / (std::string(core::AudioManager::MusicClip) + ".mp3");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        engine::Log::Warning("The music arrived but could not be kept as " + file.string() + "; no music");
        return false;
    }
    musicArrived_ = true;
    // Loaded, then played on the music source, unless the player switched the music off.
    (void)core::AudioManager::PlayBgm("bgm", true);
    return true;
}

bool WebApp::Locate(const std::string& path, engine::Vec2& page, std::string* why) {
    engine::Node* node = SceneLookup::ByPath(engine_->CurrentScene(), path, why);
    if (!node) return false;
    if (!node->ActiveInHierarchy()) {
        if (why) *why = "the node is hidden";
        return false;
    }
    page = canvas_->ToPage(engine::CanvasPositionOf(node));
    return true;
}

std::string WebApp::DumpLine() {
    return automation_->Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WebApp::ForceNextRoll(int face) {
    return automation_->ForceNextRoll(face);
}

namespace {

nlohmann::json Summary(std::vector<double> t) {
    nlohmann::json out = {{"frames", t.size()}};
    if (t.empty()) return out;
    double sum = 0;
    for (double v : t) sum += v;
    std::sort(t.begin(), t.end());
    out["meanMs"] = sum / static_cast<double>(t.size());
    out["p95Ms"] = t[std::min(t.size() - 1, t.size() * 95 / 100)];
    out["maxMs"] = t.back();
    return out;
}

}  // namespace

std::string WebApp::TakeFrameTimes() {
    const engine::WebRenderer::Stats& r = renderer_->GetStats();
    nlohmann::json out = {{"frame", Summary(std::move(frameMs_))},
                          {"render", Summary(std::move(renderMs_))},
                          {"drawn", r.frames},
                          {"skipped", r.skippedFrames},
                          {"masksMade", r.masksMade},
                          {"runsDrawn", r.runsDrawn}};
    frameMs_.clear();
    renderMs_.clear();
    return out.dump();
}

}  // namespace app
