#include "engine/Engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/platform/Audio.hpp"
#include "engine/platform/Bridge.hpp"
#include "engine/parts/Draw.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/platform/Render.hpp"
#include "engine/data/Resources.hpp"
#include "engine/SceneManager.hpp"
#include "engine/time/Task.hpp"
#include "engine/time/Timer.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {
namespace {
Engine* current = nullptr;

// One address per thread, for telling threads apart without <thread> in the header.
const void* ThreadMark() {
    thread_local const char mark = 0;
    return &mark;
}

std::unique_ptr<TimerService> MakeTimer(Engine& engine) {
    if (engine.Options().virtualTimer) return std::make_unique<VirtualTimer>(engine.UnscaledTime() * 1000.0);
    return std::make_unique<ThreadTimer>([&engine](std::function<void()> fn) { engine.Post(std::move(fn)); });
}
}  // namespace

bool Engine::IsMainThread() const { return ThreadMark() == mainThread_; }

Engine::Engine(EngineOptions options) : options_(std::move(options)), mainThread_(ThreadMark()) {
    assert(!current && "one engine at a time");
    current = this;
    if (options_.assetsRoot.empty()) options_.assetsRoot = options_.app.AssetsFolder();
    if (options_.dataDir.empty()) options_.dataDir = options_.app.DataFolder();
    saves_ = std::make_unique<SaveQueue>(options_.saveGap, options_.saveClock);
    scene_ = std::make_unique<Scene>("Empty", this);
    tweens_ = std::make_unique<TweenManager>();
    pointer_ = std::make_unique<PointerInput>();
    keys_ = std::make_unique<KeyInput>();
    text_ = std::make_unique<TextInput>();
    timer_ = MakeTimer(*this);
    renderer_ = std::make_unique<NullRenderer>();
    audio_ = std::make_unique<NullAudio>();
    bridge_ = MakeBridge();
    // Audio is decoded on the loader thread, by whichever back end is current.
    resources_ = std::make_unique<Resources>(
        options_.assetsRoot, options_.loaderThread, [this](std::function<void()> fn) { Post(std::move(fn)); },
        [this](AudioClipAsset& clip) { return audio_->Decode(clip); });
    scenes_ = std::make_unique<SceneManager>(*this);
    lastList_ = std::make_unique<DisplayList>();
    listBuilder_ = std::make_unique<DisplayListBuilder>();
    listBuilder_->SetChecking(options_.checkDrawing);
}

Engine::~Engine() {
    if (!shutDown_) (void)Shutdown();
    scene_->DestroyAll();
    lifecycle_.FlushDestroyed();
    scene_.reset();
    delayed_.Clear();
    // Services that run threads stop before the objects they post to go away.
    scenes_.reset();
    resources_.reset();
    // Coroutines still waiting would never be resumed now: free them.
    DestroySuspendedTasks();
    timer_.reset();
    tweens_.reset();
    pointer_.reset();
    keys_.reset();
    prefs_.reset();
    saves_.reset();  // writes what the scene's last components saved
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine");
    return *current;
}
Engine* Engine::TryGet() { return current; }

Prefs& Engine::GetPrefs() {
    if (!prefs_) prefs_ = std::make_unique<Prefs>(options_.dataDir, saves_.get());
    return *prefs_;
}

void Engine::SetRenderer(std::unique_ptr<Renderer> r) { renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>(); }
void Engine::SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = a ? std::move(a) : std::make_unique<NullAudio>(); }
void Engine::SetTimer(std::unique_ptr<TimerService> t) { timer_ = t ? std::move(t) : MakeTimer(*this); }
void Engine::SetBridge(std::unique_ptr<StringBridge> b) {
    bridge_ = b ? std::move(b) : MakeBridge();
}

std::unique_ptr<StringBridge> Engine::MakeBridge() const {
    return std::make_unique<DesktopStringBridge>(options_.assetsRoot / "strings.json", options_.app.package);
}

bool Engine::Shutdown() {
    shutDown_ = true;
    (void)saves_->Flush();  // a failed preferences save leaves them dirty, for the retry below
    // The last chance for unsaved changes: try again even if a save during play failed.
    if (prefs_ && prefs_->IsDirty()) return prefs_->Save();
    return true;
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
    if (IsMainThread()) return;
    ++offThreadPosts_;
    if (wake_) wake_();
}

bool Engine::HasNewWork() {
    std::lock_guard lock(queueMutex_);
    return offThreadPosts_ != drainedPosts_;
}

void Engine::SetWakeHook(std::function<void()> wake) {
    std::lock_guard lock(queueMutex_);
    wake_ = std::move(wake);
}

void Engine::DelayCall(Component* owner, float seconds, std::function<void()> action) {
    delayed_.Add(owner, frameCount_, seconds <= 0 ? -1.0 : time_ + seconds, std::move(action));
}

void Engine::SetScene(std::unique_ptr<Scene> scene) {
    scene_->DestroyAll();
    lifecycle_.Retire(std::move(scene_));
    scene_ = scene ? std::move(scene) : std::make_unique<Scene>("Empty");
    scene_->SetHost(this);
}

void Engine::QueueFree(std::unique_ptr<Node> node) {
    lifecycle_.QueueFree(std::move(node));
}

void Engine::Tick(float dt) {
    if (dt < 0) dt = 0;
    inTick_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;

    // Anything that happened in this frame may show only in the next: what changed is followed by a frame.
    bool changed = created_;
    created_ = false;
    timer_->OnFrame(unscaledTime_ * 1000.0);
    changed = DrainQueue() || changed;
    changed = changed || pointer_->HasPending() || keys_->HasPending() || text_->HasPending();
    pointer_->Dispatch(*scene_);
    // Typed text before the keys: what was typed just before an Enter belongs to the field it finishes.
    text_->Dispatch();
    keys_->Dispatch();
    changed = lifecycle_.RunStarts(frameCount_) || changed;
    lifecycle_.RunUpdates(*scene_, deltaTime_);
    changed = delayed_.Run(frameCount_, time_) || changed;
    changed = tweens_->Update(deltaTime_) || changed;
    const double updatesIn = lifecycle_.NextUpdateIn();  // before the flush frees what it looks at
    changed = changed || lifecycle_.HasDestroyed();
    lifecycle_.FlushDestroyed();
    if (prefs_) prefs_->SaveIfDirty();
    saves_->Poll();
    if (renderingEnabled_) {
        listBuilder_->Build(*scene_, *lastList_);
        lastList_->canvasSize = canvasSize_;
        renderer_->Render(*lastList_);
    }
    nextFrameIn_ = ComputeNextFrameIn(changed, updatesIn);
    inTick_ = false;
}

void Engine::SetCanvasSize(Vec2 size) {
    if (size == canvasSize_ || !(size.x > 0) || !(size.y > 0)) return;
    canvasSize_ = size;
    created_ = true;  // what moved is drawn by the next frame
    // A snapshot first: a component told may build or destroy nodes.
    std::vector<Ref<Component>> told;
    std::vector<Node*> stack;
    for (auto it = scene_->Roots().rbegin(); it != scene_->Roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->IsDestroying()) continue;
        for (const auto& c : n->Components()) told.emplace_back(c.get());
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& ref : told)
        if (Component* c = ref.Get()) c->OnCanvasChanged();
}

double Engine::ComputeNextFrameIn(bool changed, double updatesIn) {
    if (changed || created_) return 0;
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty()) return 0;
    }
    constexpr double Forever = Component::Forever;
    // Scaled waits stretch with a slower clock; a stopped clock never brings them.
    const auto unscaled = [this](double scaled) {
        if (!(scaled > 0)) return 0.0;
        return timeScale_ > 0 ? scaled / timeScale_ : Forever;
    };
    double in = timer_->NextDueInMs() / 1000.0;
    in = std::min(in, unscaled(updatesIn));
    in = std::min(in, unscaled(tweens_->NextStepIn()));
    in = std::min(in, unscaled(delayed_.NextDueIn(time_)));
    in = std::min(in, saves_->DueIn());  // real seconds, like the loop's wait
    return in > 0 ? in : 0;
}

bool Engine::DrainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
        drainedPosts_ = offThreadPosts_;
    }
    for (auto& fn : work) fn();
    return !work.empty();
}

}  // namespace engine
