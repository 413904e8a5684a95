#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.hpp"

namespace testing_support {

// A fresh temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine on the virtual clock with null back ends and its own data folder.
class TestEngine {
public:
    explicit TestEngine(engine::EngineOptions options = {});
    // Fails the test if a frame's kept display list differed from a whole build.
    ~TestEngine();
    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::Engine& Get() { return *engine_; }
    // Runs frames of `step` seconds until `seconds` have passed (the last step may be shorter).
    void Run(double seconds, float step = 1.0f / 60.0f);
    void Frames(int count, float step = 1.0f / 60.0f);
    const std::filesystem::path& DataDir() const { return data_.Path(); }

private:
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
    uint64_t mismatches_ = 0;
};

}  // namespace testing_support
