#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/platform/DeferredAudio.hpp"

using namespace engine;

namespace {

// The calls reach the device once it is open, whichever thread makes the first one (the loader decodes
// clips while the device may still be opening).
TEST(DeferredAudioTest, CallsWaitForTheDeviceAndReachIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    NullAudio* device = nullptr;
    DeferredAudio audio([&device, released]() -> std::unique_ptr<AudioBackend> {
        released.wait();
        auto opened = std::make_unique<NullAudio>();
        device = opened.get();
        return opened;
    });
    auto clip = std::make_shared<AudioClipAsset>();
    clip->path = "Audio/ping";
    std::thread loader([&audio, clip] { (void)audio.Decode(*clip); });
    release.set_value();
    loader.join();
    const int source = audio.CreateSource();
    audio.Play(source, clip, false, 1);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(&audio.Device(), device);
    EXPECT_EQ(device->Count("play", "Audio/ping"), 1u);
}

// No device, or an opener that failed: the game goes on silent and every call is answered.
TEST(DeferredAudioTest, AFailedOpeningLeavesASilentDevice) {
    const DeferredAudio::Opener openers[] = {
        []() -> std::unique_ptr<AudioBackend> { return nullptr; },
        []() -> std::unique_ptr<AudioBackend> { throw std::runtime_error("no driver"); },
    };
    for (const auto& open : openers) {
        DeferredAudio audio(open);
        const int source = audio.CreateSource();
        audio.Play(source, nullptr, true, 0.5f);
        audio.Stop(source);
        audio.DestroySource(source);
        EXPECT_NE(dynamic_cast<NullAudio*>(&audio.Device()), nullptr);
    }
}

}  // namespace
