#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CameraFit.hpp"
#include "app/GameAutomation.hpp"
#include "engine/base/Math.hpp"

namespace engine {
class Engine;
class Scene;
class WebCanvas;
class WebRenderer;
class WebTextInput;
}  // namespace engine

namespace app {

// The game in a browser page: the engine on the page's canvas, one frame per animation frame of the page.
// Page scripts (the browser test) reach it through the functions exported in WebMain.cpp.
class WebApp {
public:
    WebApp();
    ~WebApp();
    // Loads the start scene, with every random draw fixed by `seed` when given; false and *error when the game
    // cannot start.
    [[nodiscard]] bool Start(std::optional<uint64_t> seed, std::string* error);
    // One frame; `nowMs` is the page's animation clock. Returns how long the page may wait for the next one
    // when no input arrives, in ms: 0 for the next animation frame.
    double Frame(double nowMs);

    // The music, fetched by the page after the start: kept in the page's files and played unless switched off.
    // False when it was not waited for or cannot be kept.
    bool MusicArrived(const uint8_t* bytes, size_t size);

    // Writes the preferences and any save that waits: the page may be hidden for good at any moment.
    void SaveNow();

    // Where the node at a scene path lies on the page, in CSS pixels; false when it is missing or hidden.
    bool Locate(const std::string& path, engine::Vec2& page, std::string* why);
    std::string DumpLine();
    bool ForceNextRoll(int face);

    // Main-thread cost of the frames since the last call, whole and drawing only: count, mean, 95th
    // percentile and worst, in ms; with the renderer's counts since the start.
    std::string TakeFrameTimes();

    static constexpr float MaxStep = 0.1f;  // a hidden tab or a stall never jumps game time further
    static constexpr float MaxIdle = 1.0f;  // the longest an idle page goes without a frame
    // After this long with no input the endless pulses hold still, so a page left alone draws nothing; they wake
    // with the next input or whatever else moves.
    static constexpr double RestAfterMs = 4000;

private:
    void Publish();

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::WebCanvas> canvas_;
    std::unique_ptr<engine::WebTextInput> typing_;
    engine::WebRenderer* renderer_ = nullptr;  // owned by the engine
    std::unique_ptr<GameAutomation> automation_;
    double lastMs_ = -1;
    double lastActiveMs_ = -1;      // the last input, or the last frame at rest where something still moved
    bool restedLastFrame_ = false;  // the last engine frame ran with the pulses at rest
    int movingAtRest_ = 0;          // engine frames in a row at rest that wanted the next one at once
    bool idled_ = false;  // the page waited for this frame: nothing was due
    std::optional<engine::Vec2> pendingRelease_;  // Escape's tap lifts on the frame after it pressed
    std::vector<double> frameMs_, renderMs_;
    std::string publishedView_;
    bool homeShown_ = false;     // the home view was up once: the page's late work began
    bool musicLate_ = false;     // the page's data does not carry the music
    bool musicArrived_ = false;
    CameraFit cameras_;
};

}  // namespace app
