#include "app/App.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/AppIdentity.hpp"
#include "app/AppPaths.hpp"
#include "app/GameHooks.hpp"
#include "app/OnlineSetup.hpp"
#include "app/SceneLookup.hpp"
#include "app/ServerHost.hpp"
#include "app/StartClock.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneManager.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/AtomicFile.hpp"
#include "engine/data/InputFile.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/Letterbox.hpp"
#include "engine/platform/TextSocket.hpp"
#include "engine/platform/sdl/FontFinder.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "match/MatchHint.hpp"
#include "match/record/MatchReplay.hpp"
#include "net/ClientTextSocket.hpp"
#include "match/record/RecordStore.hpp"
#include "match/setup/CurrentTable.hpp"
#include "screens/ReviewPanel.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIManager.hpp"

namespace app {
App::App(Options options, std::ostream& out, std::ostream& err) : options_(std::move(options)), out_(out), err_(err) {}

App::~App() = default;

App::Scratch::~Scratch() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

// A folder of this run's own, with a copy of the preferences so that the balance and the switches are the
// player's: the other copy's files are never written, and no match of theirs is offered to continue (two copies
// playing one match would fork it).
std::filesystem::path App::ScratchDataDir(const std::filesystem::path& shared) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-unsaved-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return "/dev/null/ludo-unsaved";  // never a folder: every save fails
    scratch_.path = pattern;
    const auto prefs = engine::InputFile::Read(shared / engine::Prefs::FileName, engine::InputFile::Kind::Prefs);
    std::string error;
    if (prefs.bytes) (void)engine::AtomicFile::WriteNew(scratch_.path / engine::Prefs::FileName, *prefs.bytes, error);
    return scratch_.path;
}

int App::Run() {
    const AppPaths::Found assets = AppPaths::FindAssets(AppPaths::DefaultAssetSearch(options_.assets));
    for (const auto& w : assets.warnings) err_ << "ludo: warning: " << w << '\n';
    if (!assets.folder) {
        err_ << "ludo: " << assets.error << '\n';
        if (!options_.assets.empty()) err_ << '\n' << CommandLine::Usage();
        return options_.assets.empty() ? 1 : 2;
    }
    std::optional<Script> script;
    if (!options_.script.empty()) {
        ScriptLoad loaded = Script::Load(options_.script);
        if (!loaded.script) {
            err_ << "ludo: " << (loaded.errorLine ? options_.script.string() + ":" : "") << loaded.error << '\n';
            return 2;
        }
        script = std::move(loaded.script);
    }

    if (!options_.replay.empty()) {
        // The player's own file: read as it is, and nothing in it names another file.
        std::string error;
        const auto record = match::RecordStore::ReadFile(options_.replay, error);
        if (!record || !match::MatchReplay::Request(*record, error)) {
            if (record) error = options_.replay.string() + " " + error;
            err_ << "ludo: cannot replay: " << error << '\n';
            return 2;
        }
    }

    const std::filesystem::path dataDir = AppPaths::DefaultDataDir(options_.dataDir);
    std::filesystem::path runDataDir = dataDir;
    // A replay saves no match: it may run beside the copy that plays in the folder.
    if (options_.replay.empty()) {
        folderLock_ = engine::FolderLock(dataDir);
        if (folderLock_.GetState() == engine::FolderLock::State::Busy) {
            busyNotice_ = "Another copy of the game is using " + dataDir.string();
            if (options_.headless) {
                err_ << "ludo: " << busyNotice_ << "; a run without a window stops rather than play unsaved\n";
                return 1;
            }
            err_ << "ludo: " << busyNotice_ << "; this copy plays on without saving\n";
            runDataDir = ScratchDataDir(dataDir);
        }
    }

    engine::WindowOptions wo;
    wo.title = Identity().title;
    wo.headless = options_.headless;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.fullscreen = options_.fullscreen;
    std::string error;
    window_ = engine::SdlWindow::Create(wo, &error);
    if (!window_) {
        err_ << "ludo: " << error << (options_.headless ? "" : " (try --headless)") << '\n';
        return 1;
    }

    engine::EngineOptions eo;
    eo.app = Identity();
    eo.assetsRoot = *assets.folder;
    eo.dataDir = runDataDir;
    // Headless runs replay exactly: timers follow the frame clock and loads finish in a fixed frame.
    eo.virtualTimer = options_.headless;
    eo.loaderThread = !options_.headless;
    eo.checkDrawing = eo.checkDrawing || options_.checkDrawing;
    engine_ = std::make_unique<engine::Engine>(eo);
    // A window's loop sleeps while nothing moves; what the engine's threads hand over wakes it.
    if (!options_.headless) engine_->SetWakeHook([w = window_.get()] { w->Wake(); });
    // In a window the expert thinks out a hint beside the frames; a headless run keeps it in the frame, exactly.
    match::MatchHint::SetOffThread(!options_.headless);
    // And the review of a match on threads of its own, a few cores' worth; headless in slices of the frames.
    screens::ReviewPanel::SetThreads(options_.headless ? 0
                                                       : std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));

    engine::SdlRendererOptions ro;
    ro.fonts = engine::FontFinder::Find();
    ro.present = !options_.headless;
    // Headless frames are seen only through screenshots, which draw the list themselves.
    ro.drawFrames = !options_.headless;
    ro.surface = window_->OffscreenSurface();
    auto renderer = std::make_unique<engine::SdlRenderer>(window_->Renderer(), ro);
    renderer_ = renderer.get();
    engine_->SetRenderer(std::move(renderer));
    // On this thread: SDL sets up its subsystems only on the thread that owns it (opened elsewhere, its
    // per-thread state was never freed).
    if (!options_.headless)
        if (auto audio = engine::SdlAudio::Open()) engine_->SetAudio(std::move(audio));

    // Online play's socket on the desktop: Beast's WebSocket client, polled from the frame loop.
    engine::SetTextSocketFactory([] { return std::make_unique<net::ClientTextSocket>(); });
    RegisterAllComponents();
    PrepareResources(*engine_);
    automation_ = MakeGameAutomation(*engine_);
    if (options_.seed) automation_->Seed(*options_.seed);
    if (options_.table) match::CurrentTable::SetForRun(*options_.table);
    host_ = std::make_unique<ServerHost>(runDataDir);
    SetUpOnline(options_, *engine_, *host_);

    // The first scene is laid out for the window's shape from the start.
    const engine::Vec2 canvas = engine::Letterbox::CanvasFor(window_->WindowSize());
    window_->SetCanvasSize(canvas);
    engine_->SetCanvasSize(canvas);

    const std::string startPath = std::string("Scenes/") + StartScene;
    if (std::string why; !engine_->Res().Resolve(engine::ResourceKind::Template, startPath, &why)) {
        if (why.empty())
            err_ << "ludo: the start scene \"" << startPath << "\" is missing from " << assets.folder->string() << '\n';
        else
            err_ << "ludo: cannot start the scene \"" << startPath << "\": " << why << '\n';
        return 1;
    }
    if (!engine_->Scenes().LoadScene(StartScene, &error)) {
        err_ << "ludo: cannot start the scene \"" << startPath << "\": " << error << '\n';
        return 1;
    }

    loop_ = std::make_unique<GameLoop>(*engine_, *window_);
    const char* report = std::getenv("LUDO_START_REPORT");
    reportStart_ = report && *report;
    loop_->SetRedrawHook([r = renderer_] { r->Invalidate(); });
    int status = 0;
    if (driver_) {
        status = driver_(*this);
    } else if (script) {
        const ScriptRunner::Result r = ScriptRunner::Run(*script, *this, out_);
        if (!r.ok) {
            err_ << "ludo: " << options_.script.string() << ":" << r.line << ": " << r.error << '\n';
            status = 2;
        }
    } else {
        while (!FrameLimitReached() && !ReplayWatched() && Frame()) {
        }
    }
    if (!startFailure_.empty()) {
        err_ << "ludo: the game could not load: " << startFailure_ << '\n';
        status = 1;
    } else if (automation_ && !automation_->StartFailure().empty() && status == 0) {
        status = 1;  // a window showed it until the player quit
    }
    if (!options_.replay.empty()) out_ << match::MatchReplay::Summary() << '\n';
    if (!options_.screenshot.empty() && !renderer_->SaveScreenshot(engine_->LastDisplayList(), options_.screenshot)) {
        err_ << "ludo: cannot write the screenshot '" << options_.screenshot.string() << "'\n";
        if (status == 0) status = 1;
    }
    if (!engine_->Shutdown()) {  // saves the preferences and the match record that waits
        err_ << "ludo: the preferences could not be saved; changes made in this run are lost\n";
        if (status == 0) status = 1;
    }
    if (!busyNotice_.empty()) {
        err_ << "ludo: " << busyNotice_ << "; nothing of this run was saved\n";
        if (status == 0) status = 1;
    }
    if (const std::string& problem = match::RecordStore::SaveProblem(); !problem.empty()) {
        err_ << "ludo: the match in progress could not be saved (" << problem
             << "); the moves made since its last save are lost\n";
        if (status == 0) status = 1;
    }
    return status;
}

bool App::ReplayWatched() {
    // Headless, a replay ends a moment after its last move, so the last frame shows how it ended.
    if (!options_.headless || !match::MatchReplay::Done()) return false;
    if (replayEndFrame_ == 0) replayEndFrame_ = loop_->Frames() + ReplayEndFrames;
    return loop_->Frames() >= replayEndFrame_;
}

bool App::FrameLimitReached() const {
    return options_.frames && loop_->Frames() >= *options_.frames;
}

bool App::Stopped() const {
    return FrameLimitReached() || loop_->QuitRequested() || !startFailure_.empty();
}

bool App::QuitPending() {
    return Stopped() || loop_->PollQuit();
}

bool App::Frame() {
    if (!loop_->Frame()) return false;
    // Said on screen for the whole run, from the first frame the game's UI is up.
    if (!busyNotice_.empty() && ui::UIManager::inst && busyShownOn_ != ui::UIManager::inst) {
        ui::UIManager::inst->ShowNotice(FolderInUseKind, busyNotice_);
        busyShownOn_ = ui::UIManager::inst;
    }
    if (reportStart_) ReportStart();
    // Headless, nobody would ever read the loading screen's message: stop instead of waiting for ever.
    if (options_.headless && startFailure_.empty()) startFailure_ = automation_->StartFailure();
    return startFailure_.empty();
}

void App::ReportStart() {
    engine::Node* button = SceneLookup::ByPath(engine_->CurrentScene(), StartButton);
    if (!button || !button->ActiveInHierarchy()) return;
    const auto* ui = button->GetComponent<ui::UIButton>();
    if (!ui || !ui->interactable) return;
    const engine::Node* hit = engine_->Pointer().HitTest(engine_->CurrentScene(), engine::CanvasPositionOf(button));
    if (!SceneLookup::TapReaches(hit, button)) return;
    reportStart_ = false;
    char line[160];
    std::snprintf(line, sizeof line,
                  "ludo: the start button takes a tap after %.3f s (frame %llu, %.3f s of game clock)",
                  SecondsSinceProcessStart(), static_cast<unsigned long long>(loop_->Frames()), loop_->Elapsed());
    out_ << line << std::endl;
}

bool App::RunFor(double seconds) {
    const double until = loop_->Elapsed() + seconds - 1e-6;
    while (loop_->Elapsed() < until) {
        if (FrameLimitReached() || !Frame()) return false;
    }
    return true;
}

bool App::Tap(const std::string& path, std::string* why) {
    engine::Scene& scene = engine_->CurrentScene();
    engine::Node* node = SceneLookup::ByPath(scene, path, why);
    if (!node) return false;
    if (!node->ActiveInHierarchy()) {
        if (why) *why = "the node is hidden";
        return false;
    }
    const engine::Vec2 at = engine::CanvasPositionOf(node);
    const engine::Node* target = engine_->Pointer().HitTest(scene, at);
    if (!SceneLookup::TapReaches(target, node))
        err_ << "ludo: note: the touch at " << path << " lands on '" << (target ? target->Name() : "nothing") << "'\n";
    loop_->Tap(at);
    // The press in one frame, the release in the next, as a quick click would be.
    if (FrameLimitReached() || !Frame() || FrameLimitReached() || !Frame()) {
        if (why) *why = "the game stopped";
        return false;
    }
    return true;
}

bool App::ForceNextRoll(int face) {
    return automation_->ForceNextRoll(face);
}

bool App::Key(const std::string& name) {
    const std::optional<engine::Key> key = engine::KeyInput::FromName(name);
    if (!key) return false;  // the script was checked: cannot happen
    loop_->Key({*key, false});
    return !FrameLimitReached() && loop_->Frame();
}

bool App::Type(const std::string& text, std::string* why) {
    if (!engine_->Typing().Active()) {
        if (why) *why = "no text field is being edited (tap one first)";
        return false;
    }
    engine_->Typing().Insert(text);
    if (FrameLimitReached() || !loop_->Frame()) {
        if (why) *why = "the game stopped";
        return false;
    }
    return true;
}

bool App::Settle(double maxSeconds, std::string* why) {
    const double until = loop_->Elapsed() + maxSeconds;
    while (!automation_->AwaitsPlayer()) {
        if (FrameLimitReached() || !loop_->Frame()) {
            if (why) *why = "the game stopped";
            return false;
        }
        if (loop_->Elapsed() >= until) {
            if (why) *why = "the game did not wait for a player within " + std::to_string(static_cast<int>(maxSeconds)) + " s";
            return false;
        }
    }
    return true;
}

bool App::Screenshot(const std::filesystem::path& file) {
    return renderer_->SaveScreenshot(engine_->LastDisplayList(), file);
}

nlohmann::json App::Dump() { return automation_->Dump(); }

std::string App::DumpLine() {
    // Node names come from files: invalid UTF-8 is replaced rather than thrown at.
    return automation_->Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void App::SetFrameStep(double seconds) { loop_->SetHeadlessStep(static_cast<float>(seconds)); }

}  // namespace app
