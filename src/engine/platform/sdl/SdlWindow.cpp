/*
 * Starts SDL, opens either a window or an off-screen surface with a software renderer, and turns
 * SDL events into the engine's input events. Create builds the object step by step, and the
 * destructor can release one that is only partly built. Poll and Wait pass events through
 * Translate, which converts pointer positions from window to canvas units and remembers in finger_
 * which touch acts as the pointer. WaitForEvent leaves its event queued for Poll, and Wake pushes
 * an event of its own to end a wait.
 */
#include "engine/platform/sdl/SdlWindow.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <SDL.h>

#include "engine/platform/Letterbox.hpp"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string* error) {
    // The message is put together before `win` is destroyed by the return, so the SDL_Quit in its
    // destructor cannot clear the error text first.
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Sizes of zero or less become 1, so that a surface or window can still be made: 0 x 720 is
    // opened as 1 x 720.
    const int w = std::max(1, options.width), h = std::max(1, options.height);
    // Made before SDL is started, so each early return below runs the destructor and releases
    // whatever exists by then.
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    if (options.headless) {
        // Events only: SDL turns SIGINT and SIGTERM into a quit event, so an interrupted run still saves.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return fail("Cannot start SDL");
        win->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!win->surface_) return fail("Cannot create an off-screen surface");
        win->renderer_ = SDL_CreateSoftwareRenderer(win->surface_);
        if (!win->renderer_) return fail("Cannot create the software renderer");
        win->RegisterWake();
        return win;
    }
    // Keeps SDL from loading OpenGL behind the software renderer's window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("Cannot start SDL video");
    // Without a display SDL quietly falls back to an invisible driver: a window nobody could see or close.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver named in the environment is respected, even an invisible one; an empty variable
    // counts as not set.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // Written directly instead of through `fail`: SDL itself succeeded here, so SDL_GetError
        // would have no reason to give.
        if (error) *error = "No display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) return fail("Cannot open a window");
    SDL_SetWindowMinimumSize(win->window_, MinWidth, MinHeight);
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!win->renderer_) return fail("Cannot create the software renderer");
    SDL_StopTextInput();  // SDL starts with it on; keys are the game's until a field is typed in
    win->RegisterWake();
    return win;
}

void SdlWindow::RegisterWake() {
    const Uint32 wake = SDL_RegisterEvents(1);
    // When SDL has no event number left, wakeEvent_ stays 0 and Wake does nothing, so waits then
    // last until another event or their timeout. It is set before Create returns, so other threads
    // only read it.
    if (wake != static_cast<Uint32>(-1)) wakeEvent_ = wake;
}

// The renderer goes first because it draws into the surface or window. SDL_Quit ends SDL for the
// whole process, so textures and other SDL objects must be gone before this object is.
SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::SetTextInput(bool on) {
    if (!window_) return;  // headless: scripts type through the engine
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::IsFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

Vec2 SdlWindow::WindowSize() const {
    // Without a window the surface's size stands in, so positions still map to the canvas in a
    // headless run.
    if (!window_) return OutputSize();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Events that translate to None are skipped, so true means a usable event. `out` is overwritten by
// skipped events too, so its old content may be lost even when this returns false.
bool SdlWindow::Poll(InputEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out = Translate(e, WindowSize());
        if (out.type != InputEvent::Type::None) return true;
    }
    return false;
}

namespace {

// SDL waits in whole milliseconds; rounding up never wakes before the time asked.
int WaitMs(double seconds) {
    // Written as a negation so that NaN also gives 0. Otherwise 0.0101 s is 10.1 ms and becomes
    // 11. The limit of one hour keeps the value within int, so a longer wait ends early and has to
    // be started again by the caller.
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 3'600'000.0));
}

}  // namespace

// Takes a single event and returns true even for None, unlike Poll: this is how Wake hands control
// back to the caller.
bool SdlWindow::Wait(InputEvent& out, double seconds) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, WaitMs(seconds)) == 0) return false;
    out = Translate(e, WindowSize());
    return true;
}

// Any event ends the wait, including one that Poll will skip, so true does not promise that Poll
// finds something.
bool SdlWindow::WaitForEvent(double seconds) {
    return SDL_WaitEventTimeout(nullptr, WaitMs(seconds)) != 0;
}

void SdlWindow::Wake() {
    if (!wakeEvent_) return;
    SDL_Event e{};
    // Translate has no case for this type, so it comes out as None. SDL copies the event into its
    // queue, so a local variable is enough.
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

namespace {

// Goes by key codes, which follow the keyboard layout, not by physical position. Keypad Enter and
// digits count as their main-block twins. F11 and Escape are absent because Translate gives them
// event types of their own.
std::optional<Key> GameKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Digit3;
        case SDLK_4:
        case SDLK_KP_4:
            return Key::Digit4;
        case SDLK_h:
            return Key::H;
        case SDLK_s:
            return Key::S;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Not a pure mapping: touches change finger_, so each event should pass through here once and in
// order.
InputEvent SdlWindow::Translate(const SDL_Event& e, Vec2 windowSize) {
    const Letterbox box = Letterbox::Fit(canvas_, windowSize.x, windowSize.y);
    auto at = [&box](float x, float y) { return box.ToCanvas({x, y}); };
    InputEvent out;
    switch (e.type) {
        case SDL_QUIT:
            out.type = InputEvent::Type::Quit;
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED is sent for changes made by the program as well as by the user, so a
            // switch to fullscreen is covered too.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.type = InputEvent::Type::Resized;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) out.type = InputEvent::Type::Exposed;
            break;
        case SDL_TEXTINPUT:
            out.type = InputEvent::Type::Text;
            out.text = e.text.text;
            break;
        // An input method's unfinished text is not shown: the field takes it once it is committed.
        case SDL_KEYDOWN:
            // Held editing keys repeat, as in any text field; the game's own keys do not.
            if (e.key.repeat) {
                const auto key = GameKey(e.key.keysym.sym);
                const bool edits = key && (*key == Key::Backspace || *key == Key::Delete || *key == Key::Left ||
                                           *key == Key::Right);
                // Leaves the type at None. A held Left key therefore repeats while text input is
                // on, but gives a single Key event otherwise.
                if (!edits || !SDL_IsTextInputActive()) break;
            }
            if (e.key.keysym.sym == SDLK_F11) out.type = InputEvent::Type::ToggleFullscreen;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.type = InputEvent::Type::Back;
            // None of the keys tested above is known to GameKey, so this cannot overwrite their
            // types. While text input is on, one press of H gives both this Key event and a
            // separate Text event, and the receiver has to choose between them.
            if (auto key = GameKey(e.key.keysym.sym)) {
                out.type = InputEvent::Type::Key;
                out.key = {*key, (e.key.keysym.mod & KMOD_SHIFT) != 0};
            }
            break;
        // Touches also arrive as synthetic mouse events; those are dropped and the touch itself is used.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the pointer; presses of the others stay None.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            out.canvas = at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.type = InputEvent::Type::PointerMove;
            out.canvas = at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        // One finger is the pointer; others are ignored until it lifts.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            // Only a new touch can become the pointer. If 7 goes down and then 9, the events of 9
            // are dropped; after 7 lifts, 9 is still ignored until it is lifted and put down
            // again.
            if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = id;
            if (id != finger_) break;
            out.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                       : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                : InputEvent::Type::PointerMove;
            // Released only after the id check above, so the lifting of another finger does not
            // end the pointer's touch.
            if (e.type == SDL_FINGERUP) finger_ = -1;
            // Touch positions arrive as fractions of the window, unlike mouse positions: 0.5
            // across a window 1280 wide is 640 before the mapping to the canvas.
            out.canvas = at(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y);
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace engine
