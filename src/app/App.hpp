#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/GameAutomation.hpp"
#include "app/GameLoop.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/data/FolderLock.hpp"

namespace engine {
class Engine;
class SdlRenderer;
class SdlWindow;
}  // namespace engine

namespace ui {
class UIManager;
}

namespace app {

class ServerHost;

// The `ludo` executable once its command line is read: finds its folders, opens the window (or not),
// starts the engine on the loading scene and runs frames until it is closed, the frame count is reached
// or the script ends. Messages go to stderr, dumps to `out`.
class App : public ScriptHost {
public:
    explicit App(Options options, std::ostream& out, std::ostream& err);
    ~App() override;
    // The exit status: 0; 1 when the game cannot start or load its assets, or loses data (preferences, the
    // match or the screenshot not written; another copy using the data folder); 2 for bad input.
    int Run();
    // A program that plays the game itself (the soak) instead of a script or the frame loop; its result is the
    // exit status.
    using Driver = std::function<int(App&)>;
    void SetDriver(Driver driver) { driver_ = std::move(driver); }

    bool RunFor(double seconds) override;
    bool Tap(const std::string& path, std::string* why) override;
    bool ForceNextRoll(int face) override;
    bool Key(const std::string& name) override;
    bool Type(const std::string& text, std::string* why) override;
    bool Settle(double maxSeconds, std::string* why) override;
    bool Screenshot(const std::filesystem::path& file) override;
    std::string DumpLine() override;
    void SetFrameStep(double seconds) override;
    bool Stopped() const override;
    bool QuitPending() override;
    nlohmann::json Dump();
    engine::Engine& GetEngine() { return *engine_; }

    static constexpr const char* StartScene = "Loading";
    static constexpr const char* StartButton = "StartBtn";  // on the home view
    static constexpr const char* FolderInUseKind = "FolderInUse";  // the notice of a second copy

private:
    bool FrameLimitReached() const;
    bool ReplayWatched();
    // One frame; false once the game stops (closed, or a headless run whose loading failed).
    bool Frame();
    // With LUDO_START_REPORT set: after the first frame in which the start button takes a tap, says how long
    // the start took.
    void ReportStart();
    std::filesystem::path ScratchDataDir(const std::filesystem::path& shared);

    // This run's own folder when the shared one is busy; removed last, once the engine has stopped saving.
    struct Scratch {
        std::filesystem::path path;
        ~Scratch();
    } scratch_;
    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SdlRenderer* renderer_ = nullptr;  // owned by the engine
    std::unique_ptr<GameAutomation> automation_;
    std::unique_ptr<GameLoop> loop_;
    Driver driver_;
    uint64_t replayEndFrame_ = 0;
    static constexpr uint64_t ReplayEndFrames = 150;  // 2.5 s to show the result
    std::string startFailure_;  // set when a headless run stopped because the game could not load
    bool reportStart_ = false;  // until the start has been reported
    engine::FolderLock folderLock_;  // held for the whole run: one copy per data folder
    std::string busyNotice_;         // set when another copy holds the folder
    const ui::UIManager* busyShownOn_ = nullptr;
    std::unique_ptr<ServerHost> host_;  // a room server this game started: stopped when the game ends
};

}  // namespace app
