#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.hpp"
#include "engine/base/KeyPress.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    bool headless = false;  // no window: draws into an off-screen surface
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title;  // the application names itself
};

// What the game loop needs to know of the platform's events, with positions already in canvas units.
struct InputEvent {
    enum class Type {
        None,
        Quit,
        PointerDown,
        PointerUp,
        PointerMove,
        ToggleFullscreen,
        Back,
        Resized,
        Exposed,
        Key,
        Text
    };
    Type type = Type::None;
    Vec2 canvas;
    KeyPress key;      // Type::Key
    std::string text;  // Type::Text: UTF-8 typed while text input is on
};

// SDL set up for the game: a resizable window (or an off-screen surface when headless) and the software
// renderer, which never loads an OpenGL stack and draws the same pixels everywhere.
class SdlWindow {
public:
    // nullptr and *error when SDL cannot give us a window or a renderer.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    // The off-screen surface a headless window draws into; nullptr for a real window.
    SDL_Surface* OffscreenSurface() const { return surface_; }
    bool Headless() const { return window_ == nullptr; }
    void ToggleFullscreen();
    // Text events (and an input method's window) only while a field is being typed in.
    void SetTextInput(bool on);
    bool IsFullscreen() const;

    // The size mouse positions are measured in, and the size of the drawable in pixels (larger on high-density
    // screens).
    Vec2 WindowSize() const;
    Vec2 OutputSize() const;

    // The next pending event, translated; false when there is none.
    bool Poll(InputEvent& out);
    // Waits up to `seconds` for an event and takes it (translated, Type::None for one the game does not use);
    // false when none came.
    bool Wait(InputEvent& out, double seconds);
    // Waits up to `seconds` for an event and leaves it for Poll; false when none came.
    bool WaitForEvent(double seconds);
    // Thread-safe: ends a wait at once (the event it sends is one the game does not use).
    void Wake();
    // Maps one SDL event, given the window's size; Type::None for events the game does not use.
    InputEvent Translate(const SDL_Event& e, Vec2 windowSize);

    void SetCanvasSize(Vec2 canvas) { canvas_ = canvas; }

    static constexpr int MinWidth = 450, MinHeight = 450;  // a narrow window is an upright one

private:
    SdlWindow() = default;
    void RegisterWake();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    Vec2 canvas_{1920, 1080};
    long long finger_ = -1;  // the touch that acts as the pointer, -1: none
    uint32_t wakeEvent_ = 0;  // the event type Wake sends; 0 until SDL gave one
};

}  // namespace engine
