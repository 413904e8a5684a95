#include "app/web/WebApp.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <emscripten.h>

#include "app/AppIdentity.hpp"
#include "app/GameHooks.hpp"
#include "app/SceneLookup.hpp"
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
    engine_->SetTimer(
        std::make_unique<engine::WebTimer>([e = engine_.get()](std::function<void()> fn) { e->Post(std::move(fn)); }));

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

void WebApp::Frame(double nowMs) {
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
    // Nothing moves and nothing arrived: no frame until the next thing is due, so an idle page costs nothing.
    if (!busy && lastMs_ >= 0) {
        const double idle = std::min(engine_->NextFrameIn(), double{MaxIdle});
        if (idle > 1.0 / 60.0 && nowMs - lastMs_ < idle * 1000.0 - HalfFrameMs) {
            idled_ = true;
            return;
        }
    }
    float dt = 1.0f / 60.0f;
    if (lastMs_ >= 0) {
        // After an idle wait, the wait goes by in one step, as in the desktop loop.
        const double most = idled_ ? double{MaxIdle + MaxStep} : double{MaxStep};
        dt = static_cast<float>(std::clamp((nowMs - lastMs_) / 1000.0, 0.0, most));
    }
    idled_ = false;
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
