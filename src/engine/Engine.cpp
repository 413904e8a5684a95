#include "engine/Engine.hpp"

#include <cassert>
#include <cstdlib>

#include "engine/platform/Audio.hpp"
#include "engine/platform/Bridge.hpp"
#include "engine/parts/Draw.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/platform/Render.hpp"
#include "engine/data/Resources.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/time/Task.hpp"
#include "engine/time/Timer.hpp"
#include "engine/tween/Tween.hpp"

#ifndef LUDO_SOURCE_ASSETS
#define LUDO_SOURCE_ASSETS "assets"
#endif

namespace engine {
namespace {
Engine* current = nullptr;

std::filesystem::path DefaultAssets() {
    if (const char* env = std::getenv("LUDO_ASSETS"); env && *env) return env;
    return LUDO_SOURCE_ASSETS;
}

std::filesystem::path DefaultDataDir() {
    if (const char* env = std::getenv("LUDO_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ludo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ludo";
    return ".ludo";
}

std::unique_ptr<TimerService> MakeTimer(Engine& engine) {
    if (engine.Options().virtualTimer) return std::make_unique<VirtualTimer>(engine.UnscaledTime() * 1000.0);
    return std::make_unique<ThreadTimer>([&engine](std::function<void()> fn) { engine.Post(std::move(fn)); });
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), mainThread_(std::this_thread::get_id()) {
    assert(!current && "one engine at a time");
    current = this;
    if (options_.assetsRoot.empty()) options_.assetsRoot = DefaultAssets();
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    scene_ = std::make_unique<Scene>("Empty");
    tweens_ = std::make_unique<TweenManager>();
    pointer_ = std::make_unique<PointerInput>();
    timer_ = MakeTimer(*this);
    renderer_ = std::make_unique<NullRenderer>();
    audio_ = std::make_unique<NullAudio>();
    bridge_ = std::make_unique<DesktopStringBridge>(options_.assetsRoot / "strings.json");
    resources_ = std::make_unique<Resources>(options_.assetsRoot, options_.loaderThread);
    scenes_ = std::make_unique<SceneManager>();
    lastList_ = std::make_unique<DisplayList>();
}

Engine::~Engine() {
    if (!shutDown_) (void)Shutdown();
    scene_->DestroyAll();
    FlushDestroyed();
    oldScenes_.clear();
    scene_.reset();
    routines_.clear();
    // Services that run threads stop before the objects they post to go away.
    scenes_.reset();
    resources_.reset();
    // Coroutines still waiting would never be resumed now: free them.
    DestroySuspendedTasks();
    timer_.reset();
    tweens_.reset();
    pointer_.reset();
    prefs_.reset();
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
    if (!prefs_) prefs_ = std::make_unique<Prefs>(options_.dataDir);
    return *prefs_;
}

void Engine::SetRenderer(std::unique_ptr<Renderer> r) { renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>(); }
void Engine::SetAudio(std::unique_ptr<AudioBackend> a) { audio_ = a ? std::move(a) : std::make_unique<NullAudio>(); }
void Engine::SetTimer(std::unique_ptr<TimerService> t) { timer_ = t ? std::move(t) : MakeTimer(*this); }
void Engine::SetBridge(std::unique_ptr<StringBridge> b) {
    bridge_ = b ? std::move(b) : std::make_unique<DesktopStringBridge>(options_.assetsRoot / "strings.json");
}

bool Engine::Shutdown() {
    shutDown_ = true;
    // The last chance for unsaved changes: try again even if a save during play failed.
    if (prefs_ && prefs_->IsDirty()) return prefs_->Save();
    return true;
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Engine::DelayCall(Component* owner, float seconds, std::function<void()> action) {
    if (!owner || owner->IsDestroying()) return;
    routines_.push_back({owner->Id(), owner, frameCount_, seconds <= 0 ? -1.0 : time_ + seconds, std::move(action)});
}

void Engine::SetScene(std::unique_ptr<Scene> scene) {
    scene_->DestroyAll();
    oldScenes_.push_back(std::move(scene_));
    scene_ = scene ? std::move(scene) : std::make_unique<Scene>("Empty");
}

void Engine::QueueFree(std::unique_ptr<Node> node) { freeQueue_.push_back(std::move(node)); }

void Engine::Tick(float dt) {
    if (dt < 0) dt = 0;
    inTick_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;

    timer_->OnFrame(unscaledTime_ * 1000.0);
    DrainQueue();
    pointer_->Dispatch(*this);
    RunStarts();
    RunUpdates(deltaTime_);
    RunRoutines();
    tweens_->Update(deltaTime_);
    FlushDestroyed();
    if (prefs_) prefs_->SaveIfDirty();
    if (renderingEnabled_) {
        BuildDisplayList(*scene_, *lastList_);
        renderer_->Render(*lastList_);
    }
    inTick_ = false;
}

void Engine::DrainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<PendingStart> batch;
    batch.swap(pendingStart_);
    for (auto& p : batch) {
        Component* c = p.component;
        if (Object::Find(p.id) != c || c->IsDestroying() || c->started_) continue;
        // Created during this frame (e.g. by a scene switch in the queue): wait for the next one.
        if (p.createdInFrame >= frameCount_ || !c->node_->ActiveInHierarchy()) {
            pendingStart_.push_back(p);  // inactive ones start on the first frame they are active
            continue;
        }
        c->started_ = true;
        c->OnStart();
    }
}

void Engine::RunUpdates(float dt) {
    updateList_.clear();
    // Depth first over active nodes; nothing is freed before the flush, so raw pointers stay valid.
    std::vector<Node*> stack;
    for (auto it = scene_->Roots().rbegin(); it != scene_->Roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->ActiveInHierarchy() || n->IsDestroying()) continue;
        for (auto& c : n->Components())
            if (c->started_ && c->enabled_ && c->WantsUpdate()) updateList_.push_back(c.get());
        const auto& ch = n->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->IsDestroying() || !c->enabled_ || !c->node_->ActiveInHierarchy()) continue;
        c->OnUpdate(dt);
    }
}

void Engine::RunRoutines() {
    if (routines_.empty()) return;
    std::vector<Routine> batch;
    batch.swap(routines_);
    std::vector<Routine> keep;
    for (auto& r : batch) {
        if (Object::Find(r.ownerId) != r.owner || r.owner->IsDestroying()) continue;
        const bool due = frameCount_ > r.startFrame && (r.due < 0 || time_ + 1e-6 >= r.due);
        if (!due) {
            keep.push_back(std::move(r));
            continue;
        }
        if (r.action) r.action();
    }
    // Calls started by the actions above come after the ones still waiting.
    for (auto& r : routines_) keep.push_back(std::move(r));
    routines_.swap(keep);
}

void Engine::FreeTree(std::unique_ptr<Node> node) {
    // Children from last to first, then the node's own components.
    Node* n = node.get();
    std::vector<Node*> post;  // post-order, children last to first
    std::vector<std::pair<Node*, size_t>> st{{n, n->children_.size()}};
    while (!st.empty()) {
        auto& [cur, idx] = st.back();
        if (idx == 0) {
            post.push_back(cur);
            st.pop_back();
            continue;
        }
        --idx;
        Node* ch = cur->children_[idx].get();
        st.push_back({ch, ch->children_.size()});
    }
    for (Node* x : post) {
        for (size_t i = 0; i < x->components_.size(); ++i) {
            Component* c = x->components_[i].get();
            if (c->destroyedCalled_) continue;
            c->destroyedCalled_ = true;
            if (c->enabled_) {
                c->enabled_ = false;
                if (c->created_) c->OnDisable();
            }
            if (c->created_) c->OnDestroy();
        }
    }
    node.reset();
}

void Engine::FlushDestroyed() {
    while (!freeQueue_.empty() || !pendingDestroy_.empty()) {
        std::vector<Node*> inPlace;
        inPlace.swap(pendingDestroy_);
        for (Node* n : inPlace)
            if (auto owned = n->Release()) freeQueue_.push_back(std::move(owned));
        std::vector<std::unique_ptr<Node>> batch;
        batch.swap(freeQueue_);
        for (auto& n : batch) FreeTree(std::move(n));
    }
    oldScenes_.clear();
}

}  // namespace engine
