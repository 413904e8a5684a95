#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/AppInfo.hpp"
#include "engine/data/SaveQueue.hpp"
#include "engine/scene/Lifecycle.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/time/DelayedCalls.hpp"

namespace engine {

class TweenManager;
class PointerInput;
class KeyInput;
class TextInput;
class Prefs;
class TimerService;
class Resources;
class Renderer;
class AudioBackend;
class StringBridge;
class SceneManager;
struct DisplayList;
class DisplayListBuilder;

struct EngineOptions {
    AppInfo app;                       // who runs: names the defaults below, the window and the string package
    std::filesystem::path assetsRoot;  // empty: app.AssetsFolder()
    std::filesystem::path dataDir;     // empty: app.DataFolder()
    bool virtualTimer = false;         // one-shot timers driven by the frame clock instead of a thread
    bool loaderThread = true;          // false: loads complete through the queue without a worker (tools)
    double saveGap = SaveQueue::DefaultGap;  // seconds a file's saves wait after its last write
    SaveQueue::Clock saveClock;              // empty: the steady clock (tests pass their own)
#ifdef NDEBUG
    bool checkDrawing = false;  // compare each frame's kept display list with a whole build (DisplayListBuilder)
#else
    bool checkDrawing = true;
#endif
};

enum class Orientation { Any, LandscapeLeft };

// The platform: one per process at a time, the top of the engine. It owns the modules and runs the frame;
// the nodes reach it only as their scene's host. The game's layers may reach it through Engine::Get().
// Tick order (one frame) is written once, in Engine::Tick:
//   1 timers advance, then the main-thread queue drains (loads, timer expiries, posted work)
//   2 pointer events are delivered, then typed text, then key presses
//   3 first-frame steps of components created before this frame began
//   4 every-frame steps
//   5 delayed calls whose time has come
//   6 tweens
//   7 destroyed nodes are freed
//   8 preferences are saved if anything changed, and saves whose wait is over are written
//   9 the display list is built and handed to the renderer
// and then works out how long the next frame may wait (NextFrameIn).
class Engine final : public SceneHost {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    void Tick(float dt);

    // ---- clock (seconds)
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float DeltaTime() const { return deltaTime_; }  // scaled delta of the current frame
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }  // scaled game time since start
    double UnscaledTime() const override { return unscaledTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    bool InTick() const { return inTick_; }

    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetOrientation(Orientation o) { orientation_ = o; }
    Orientation GetOrientation() const { return orientation_; }

    // ---- pacing, for a loop that sleeps while nothing moves
    // Unscaled seconds after the last frame until the next one is due when no input arrives: 0 when it should
    // follow at the display rate (something moves, or the last frame changed anything), else the longest wait
    // the paced tweens, component updates, delayed calls and timers allow; infinity when nothing waits.
    // Posted work is always due at once (see SetWakeHook).
    double NextFrameIn() const { return nextFrameIn_; }

    // ---- threads
    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn) override;
    bool IsMainThread() const;
    // True when another thread posted work since the last frame took the queue: a loop waiting for the next
    // frame may run it at once. (Work posted by the frame itself waits for the next frame at the usual pace.)
    bool HasNewWork();
    // Called by every Post from another thread, on that thread, so that a loop waiting for input wakes for
    // the work. Must be thread-safe and must not post.
    void SetWakeHook(std::function<void()> wake);

    // ---- delayed calls, owned by a component: never within this call, never after the owner is destroyed.
    // seconds <= 0 waits for the next frame; otherwise seconds of scaled game time.
    void DelayCall(Component* owner, float seconds, std::function<void()> action) override;
    size_t PendingDelayedCalls() const { return delayed_.Pending(); }

    // ---- scene
    Scene& CurrentScene() override { return *scene_; }
    // Makes `scene` current; every node of the old one is destroyed (freed at the end of the frame).
    void SetScene(std::unique_ptr<Scene> scene) override;

    // ---- services
    TweenManager& Tweens() override { return *tweens_; }
    PointerInput& Pointer() override { return *pointer_; }
    KeyInput& Keys() { return *keys_; }
    TextInput& Typing() { return *text_; }
    Prefs& GetPrefs();
    // Where the game's files are saved through: the preferences and whatever the game keeps.
    SaveQueue& Saves() { return *saves_; }
    TimerService& Timer() { return *timer_; }
    Resources& Res() override { return *resources_; }
    SceneManager& Scenes() { return *scenes_; }
    Renderer& GetRenderer() { return *renderer_; }
    AudioBackend& Audio() override { return *audio_; }
    StringBridge& Bridge() { return *bridge_; }
    const EngineOptions& Options() const { return options_; }

    void SetRenderer(std::unique_ptr<Renderer> r);
    void SetAudio(std::unique_ptr<AudioBackend> a);
    void SetTimer(std::unique_ptr<TimerService> t);
    void SetBridge(std::unique_ptr<StringBridge> b);
    // Skips building the display list (for fast simulations).
    void SetRenderingEnabled(bool on) { renderingEnabled_ = on; }
    // The display canvas the scene is laid out for and drawn on; a new size re-lays every scaler's tree and tells
    // every component of the scene (Component::OnCanvasChanged). Main thread, between frames.
    void SetCanvasSize(Vec2 size);
    Vec2 CanvasSize() const override { return canvasSize_; }
    // The display list of the last frame that was drawn.
    const DisplayList& LastDisplayList() const { return *lastList_; }

    // Writes every save still waiting, and the preferences if they changed (also done at the end of every
    // frame and at exit). False when changes to the preferences could not be saved and are lost.
    bool Shutdown();

private:
    void QueueFree(std::unique_ptr<Node> node) override;
    void NotifyCreated(Component& c) override {
        created_ = true;
        lifecycle_.NotifyCreated(c, frameCount_);
    }
    void NotifyWoken(Component& c) override {
        created_ = true;  // its start is due, as a new one's is
        lifecycle_.NotifyWoken(c);
    }
    void QueueDestroyInPlace(Node& n) override { lifecycle_.QueueDestroyInPlace(n); }
    std::unique_ptr<StringBridge> MakeBridge() const;
    // True when it ran anything.
    bool DrainQueue();
    double ComputeNextFrameIn(bool changed, double updatesIn);

    EngineOptions options_;
    const void* mainThread_;  // a mark of the thread that made the engine, as ThreadMark gives it
    float timeScale_ = 1, deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    bool inTick_ = false;
    int targetFrameRate_ = 60;
    Orientation orientation_ = Orientation::Any;
    bool renderingEnabled_ = true;
    bool shutDown_ = false;
    bool created_ = false;  // components were created since the last frame's end
    double nextFrameIn_ = 0;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::function<void()> wake_;  // guarded by queueMutex_, like the two counts
    uint64_t offThreadPosts_ = 0, drainedPosts_ = 0;

    DelayedCalls delayed_;
    Lifecycle lifecycle_;
    std::unique_ptr<Scene> scene_;

    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<KeyInput> keys_;
    std::unique_ptr<TextInput> text_;
    std::unique_ptr<SaveQueue> saves_;  // before the preferences, which save through it
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<TimerService> timer_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<StringBridge> bridge_;
    std::unique_ptr<DisplayList> lastList_;
    Vec2 canvasSize_{1920, 1080};
    std::unique_ptr<DisplayListBuilder> listBuilder_;
};

}  // namespace engine
