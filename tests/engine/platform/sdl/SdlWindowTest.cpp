/*
 * Builds SDL events by hand and checks what the window makes of them, so pointer, key and window
 * input can be tested without a display or a person at the controls. Small helpers fill in an
 * event, the fixture passes it to the window's translation together with a made-up window size,
 * and the tests compare the resulting type and canvas position. The fixture creates a fresh
 * headless window for each test, so a finger held in one test can't affect another. The last test
 * goes through SDL's real event queue instead, with a second thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/platform/sdl/SdlWindow.hpp"

using engine::InputEvent;
using engine::SdlWindow;
using Type = engine::InputEvent::Type;

namespace {

// SDL_Event is a union, so the fields are written through the member that belongs to the type; for
// motion, the button argument is ignored. Passing SDL_TOUCH_MOUSEID as which marks a mouse event
// that SDL made up from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, not pixels: 0.5, 0.5 in a 1600 x 720
// window is pixel 800, 360, the canvas origin.
SDL_Event Finger(Uint32 type, long long id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = SdlWindow::Create({true, 64, 36, false, "t"}, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences a null
        // window.
        ASSERT_TRUE(window) << error;
    }
    // The size given here is independent of the 64 x 36 the window was created with; the expected
    // canvas positions depend on it.
    InputEvent Translate(const SDL_Event& e) { return window->Translate(e, {1600, 720}); }
    std::unique_ptr<SdlWindow> window;
};

// A 1600 x 720 window shows the canvas 1280 x 720 with bars of 160 on both sides.
TEST_F(SdlWindowTest, MouseButtonsBecomePointerEventsInCanvasUnits) {
    const InputEvent down = Translate(Mouse(SDL_MOUSEBUTTONDOWN, 800, 360));
    EXPECT_EQ(down.type, Type::PointerDown);
    EXPECT_EQ(down.canvas, (engine::Vec2{0, 0}));
    // Canvas units start at the centre with y pointing up, 1.5 to a pixel here: (160 - 800) * 1.5
    // = -960 and (360 - 0) * 1.5 = 540.
    const InputEvent up = Translate(Mouse(SDL_MOUSEBUTTONUP, 160, 0));
    EXPECT_EQ(up.type, Type::PointerUp);
    EXPECT_EQ(up.canvas, (engine::Vec2{-960, 540})) << "the canvas's top-left corner";
    const InputEvent move = Translate(Mouse(SDL_MOUSEMOTION, 1440, 720));
    EXPECT_EQ(move.type, Type::PointerMove);
    EXPECT_EQ(move.canvas, (engine::Vec2{960, -540}));
}

TEST_F(SdlWindowTest, IgnoresOtherButtonsAndTheMouseEventsTouchesFake) {
    EXPECT_EQ(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)).type, Type::None);
    EXPECT_EQ(Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).type, Type::None);
    EXPECT_EQ(Translate(Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID)).type, Type::None);
}

// The order of calls matters, because the window remembers which finger is the pointer from one
// Translate to the next.
TEST_F(SdlWindowTest, TheFirstFingerIsThePointerUntilItLifts) {
    const InputEvent down = Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    EXPECT_EQ(down.type, Type::PointerDown);
    EXPECT_EQ(down.canvas, (engine::Vec2{0, 0}));
    EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)).type, Type::None) << "a second finger";
    EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.1f)).type, Type::None);
    EXPECT_EQ(Translate(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)).type, Type::PointerMove);
    EXPECT_EQ(Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)).type, Type::PointerUp);
    // Finger 8 was ignored while 7 was down; once 7 lifts, a new press by the same id is accepted.
    EXPECT_EQ(Translate(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)).type, Type::PointerDown) << "now the other one";
}

TEST_F(SdlWindowTest, KeysAndWindowEvents) {
    EXPECT_EQ(Translate(Key(SDLK_F11)).type, Type::ToggleFullscreen);
    EXPECT_EQ(Translate(Key(SDLK_ESCAPE)).type, Type::Back);
    EXPECT_EQ(Translate(Key(SDLK_AC_BACK)).type, Type::Back);
    EXPECT_EQ(Translate(Key(SDLK_ESCAPE, 1)).type, Type::None) << "a held key acts once";
    EXPECT_EQ(Translate(Key(SDLK_a)).type, Type::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Translate(quit).type, Type::Quit);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_EQ(Translate(resized).type, Type::Resized);
    resized.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_EQ(Translate(resized).type, Type::Exposed);
}

TEST_F(SdlWindowTest, HeadlessDrawsAtTheAskedSizeWithoutAWindow) {
    EXPECT_TRUE(window->Headless());
    EXPECT_EQ(window->OutputSize(), (engine::Vec2{64, 36}));
    window->ToggleFullscreen();  // nothing to toggle
    EXPECT_FALSE(window->IsFullscreen());
}

}  // namespace

// A loop that sleeps for input must wake when another thread hands it work, and must find the wake-up
// event harmless: the game sees no input from it.
TEST_F(SdlWindowTest, AWakeFromAnotherThreadEndsAWaitAndReadsAsNoInput) {
    InputEvent e;
    // Empties the queue first, since an event left over from start-up would end the wait below and
    // hide a lost wake-up.
    while (window->Poll(e)) {
    }
    // The wake may be queued before or after the wait begins; the test holds either way.
    std::thread waker([this] { window->Wake(); });
    EXPECT_TRUE(window->WaitForEvent(30)) << "the wait ran to its end: the wake-up never arrived";
    waker.join();
    // WaitForEvent only reports that something is queued, while Wait also removes it, which is why
    // the Poll after it finds nothing.
    EXPECT_TRUE(window->Wait(e, 30)) << "the wake-up stays queued until it is taken";
    EXPECT_EQ(e.type, Type::None);
    EXPECT_FALSE(window->Poll(e)) << "one wake-up, one event";
}
