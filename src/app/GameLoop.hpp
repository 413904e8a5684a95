#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/CameraFit.hpp"
#include "engine/base/Math.hpp"

namespace engine {
class Engine;
class SdlWindow;
class Scene;
struct InputEvent;
struct KeyPress;
}  // namespace engine

namespace app {

// The frame loop: platform events become pointer events, then one engine frame.
// In a window frames follow the wall clock at 60 a second (the step clamped so a stall never jumps time)
// while anything moves; when nothing does, the loop sleeps until input arrives or the engine's next frame is
// due (at most MaxIdle). Headless they run back to back on the virtual clock, 1/60 s each.
class GameLoop {
public:
    // Text input is switched on in the window while a field is typed in.
    GameLoop(engine::Engine& engine, engine::SdlWindow& window);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // One frame. False once the game was asked to quit (window closed, SIGINT).
    bool Frame();
    bool QuitRequested() const { return quit_; }
    // Handles the platform's pending events without a frame (pointer events wait for the next one).
    // True once the game was asked to quit.
    bool PollQuit();
    uint64_t Frames() const { return frames_; }
    double Elapsed() const { return elapsed_; }  // unscaled seconds of all frames so far

    // A press now and the release on the next frame, at a canvas position, through the pointer dispatch.
    void Tap(engine::Vec2 canvasPos);
    // What Escape does: ends typing in a field, else taps the close button of the pop-up on top, if there is one
    // (true), else hands the Escape to the game's key handlers (false).
    bool Back();
    // A key press for the game's handlers; Escape goes through Back.
    void Key(const engine::KeyPress& press);

    void Handle(const engine::InputEvent& e);
    // Called when the window's contents must be drawn whole again (uncovered, resized).
    void SetRedrawHook(std::function<void()> hook) { redrawHook_ = std::move(hook); }

    // Headless frames last this long (default Step); a window follows the wall clock.
    void SetHeadlessStep(float seconds) { headlessStep_ = seconds; }
    float HeadlessStep() const { return headlessStep_; }

    static constexpr float Step = 1.0f / 60.0f;
    static constexpr float MaxStep = 0.1f;
    // The longest sleep while nothing moves: whatever forgot to say it is due is late by this much at most.
    static constexpr float MaxIdle = 0.5f;
    // The wall-clock step, clamped to [0, MaxStep] so that a stall (a dragged window) never jumps time.
    static float ClampStep(double seconds);
    // How long a window sleeps for input after a frame, given the engine's NextFrameIn: 0 to keep the display
    // rate (the next frame is due within one), else up to MaxIdle.
    static double IdleWait(double nextFrameIn);

private:
    using Clock = std::chrono::steady_clock;
    void Tick(float dt);
    void Wait(Clock::time_point frameStart);
    void CatchUp();

    engine::Engine& engine_;
    engine::SdlWindow& window_;
    bool quit_ = false;
    uint64_t frames_ = 0;
    double elapsed_ = 0;
    float headlessStep_ = Step;
    std::optional<engine::Vec2> pendingRelease_;
    uint64_t releaseFrame_ = 0;  // the release is queued once this many frames have run
    std::optional<Clock::time_point> lastFrame_;
    Clock::time_point deadline_{};
    bool idled_ = false;  // the last frame was followed by a sleep for input
    std::function<void()> redrawHook_;
    CameraFit cameras_;
};

}  // namespace app
