/*
 * Gives tests an engine they step by hand with Run or Frames, and a temporary folder for its data.
 */
#include "support/TestEngine.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/parts/Draw.hpp"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id keeps parallel runs apart, the counter keeps folders of one process apart,
    // and the random number avoids leftovers under a reused id.
    path_ = std::filesystem::temp_directory_path() /
            ("ludo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine(engine::EngineOptions options) {
    if (options.dataDir.empty()) options.dataDir = data_.Path();
    if (options.assetsRoot.empty()) options.assetsRoot = LUDO_SOURCE_ASSETS_DIR;
    options.virtualTimer = true;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    // The count is static, so the destructor compares against this starting value, not zero.
    mismatches_ = engine::DisplayListBuilder::Mismatches();
}

TestEngine::~TestEngine() {
    EXPECT_EQ(engine::DisplayListBuilder::Mismatches(), mismatches_)
        << "a frame drew a kept display list that a whole build disagreed with (see the error line)";
}

void TestEngine::Run(double seconds, float step) {
    double left = seconds;
    // The margin absorbs float rounding that would otherwise add a tiny frame. Run(0.1, 0.04f)
    // ticks about 0.04, 0.04 and 0.02.
    while (left > 1e-9) {
        const float dt = static_cast<float>(left < step ? left : step);
        engine_->Tick(dt);
        left -= dt;
    }
}

void TestEngine::Frames(int count, float step) {
    for (int i = 0; i < count; ++i) engine_->Tick(step);
}

}  // namespace testing_support
