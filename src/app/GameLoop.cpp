#include "app/GameLoop.hpp"

#include <algorithm>
#include <vector>

#include "app/SceneLookup.hpp"
#include "engine/Engine.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/platform/Letterbox.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

namespace app {

GameLoop::GameLoop(engine::Engine& engine, engine::SdlWindow& window) : engine_(engine), window_(window) {
    engine_.Typing().SetPlatform([&window](bool on, const std::string&, size_t) { window.SetTextInput(on); });
}

GameLoop::~GameLoop() { engine_.Typing().SetPlatform(nullptr); }

float GameLoop::ClampStep(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    return static_cast<float>(std::min(seconds, static_cast<double>(MaxStep)));
}

void GameLoop::Tap(engine::Vec2 canvasPos) {
    if (pendingRelease_) engine_.Pointer().Up(*pendingRelease_);
    engine_.Pointer().Down(canvasPos);
    pendingRelease_ = canvasPos;
    releaseFrame_ = frames_ + 1;
}

bool GameLoop::Back() {
    // While a field is typed in, Escape ends the typing rather than closing what holds the field.
    if (engine_.Typing().Active()) {
        engine_.Keys().Press({engine::Key::Escape, false});
        return false;
    }
    engine::Node* button = SceneLookup::TopPopupCloseButton(engine_.CurrentScene());
    if (!button) {
        // No pop-up to close: the screen underneath decides (the board pauses).
        engine_.Keys().Press({engine::Key::Escape, false});
        return false;
    }
    Tap(engine::CanvasPositionOf(button));
    return true;
}

void GameLoop::Key(const engine::KeyPress& press) {
    if (press.key == engine::Key::Escape)
        Back();
    else
        engine_.Keys().Press(press);
}

void GameLoop::Handle(const engine::InputEvent& e) {
    using Type = engine::InputEvent::Type;
    switch (e.type) {
        case Type::Quit:
            quit_ = true;
            break;
        case Type::PointerDown:
            engine_.Pointer().Down(e.canvas);
            break;
        case Type::PointerUp:
            engine_.Pointer().Up(e.canvas);
            break;
        case Type::PointerMove:
            engine_.Pointer().Move(e.canvas);
            break;
        case Type::ToggleFullscreen:
            window_.ToggleFullscreen();
            break;
        case Type::Back:
            Back();
            break;
        case Type::Key:
            Key(e.key);
            break;
        case Type::Text:
            engine_.Typing().Insert(e.text);
            break;
        case Type::Resized:
        case Type::Exposed:
            if (redrawHook_) redrawHook_();
            break;
        case Type::None:
            break;
    }
}

bool GameLoop::PollQuit() {
    engine::InputEvent e;
    while (!quit_ && window_.Poll(e)) Handle(e);
    return quit_;
}

bool GameLoop::Frame() {
    if (pendingRelease_ && frames_ >= releaseFrame_) {
        engine_.Pointer().Up(*pendingRelease_);
        pendingRelease_.reset();
    }
    const bool paced = !window_.Headless();
    if (paced && idled_) CatchUp();
    engine::InputEvent e;
    while (window_.Poll(e)) Handle(e);
    if (quit_) return false;

    const Clock::time_point start = Clock::now();
    float dt = headlessStep_;
    if (paced) {
        dt = lastFrame_ ? ClampStep(std::chrono::duration<double>(start - *lastFrame_).count()) : Step;
        lastFrame_ = start;
    }
    Tick(dt);
    if (paced) Wait(start);
    return !quit_;
}

void GameLoop::Tick(float dt) {
    // Taller than wide: the upright layout.
    const engine::Vec2 canvas = engine::Letterbox::CanvasFor(window_.WindowSize());
    window_.SetCanvasSize(canvas);
    engine_.SetCanvasSize(canvas);
    cameras_.Follow(engine_.CurrentScene(), window_.OutputSize());
    engine_.Tick(dt);
    ++frames_;
    elapsed_ += dt;
}

double GameLoop::IdleWait(double nextFrameIn) {
    if (!(nextFrameIn > Step)) return 0;  // also NaN
    return std::min(nextFrameIn, static_cast<double>(MaxIdle));
}

// The time a wait for input passed goes by in a frame of its own, before the input: what the input starts
// then begins with an ordinary step instead of the whole wait.
void GameLoop::CatchUp() {
    idled_ = false;
    const Clock::time_point now = Clock::now();
    const double gap = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : 0;
    if (!(gap > MaxStep)) return;
    lastFrame_ = now;
    Tick(static_cast<float>(std::min(gap, static_cast<double>(MaxIdle + MaxStep))));
}

void GameLoop::Wait(Clock::time_point start) {
    const double idle = pendingRelease_ ? 0 : IdleWait(engine_.NextFrameIn());
    if (idle > 0) {
        // Nothing moves: sleep until the next thing is due or anything arrives, input or work from a thread.
        deadline_ = {};
        idled_ = true;
        const Clock::time_point until =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idle));
        for (Clock::time_point now = Clock::now(); now < until && !engine_.HasNewWork(); now = Clock::now())
            if (window_.WaitForEvent(std::chrono::duration<double>(until - now).count())) break;
        return;
    }
    // The software renderer has no real vsync (SDL reports one, but presenting never waits): sleep to the
    // next frame's deadline instead of spinning. Were presenting to wait, the deadline would simply have passed.
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Step));
    if (deadline_ == Clock::time_point{}) deadline_ = start;
    deadline_ += step;
    Clock::time_point now = Clock::now();
    if (deadline_ + step < now) {
        deadline_ = now;  // far behind: start afresh rather than rush to catch up
        return;
    }
    // Input is taken as it comes (the next frame sees it as it would have); work a thread finished (a load)
    // runs at once rather than a frame later.
    while (now < deadline_ && !quit_) {
        if (engine_.HasNewWork()) {
            deadline_ = now;
            return;
        }
        engine::InputEvent e;
        if (window_.Wait(e, std::chrono::duration<double>(deadline_ - now).count())) Handle(e);
        now = Clock::now();
    }
}

}  // namespace app
