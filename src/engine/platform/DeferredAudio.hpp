#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "engine/platform/Audio.hpp"

namespace engine {

// A sound device that opens on a thread of its own while the game starts: opening one can take a tenth of a
// second, spent probing drivers. Every call first waits for the opening (by the first sound it is long done),
// then goes to the device, or to a silent one when none opened.
class DeferredAudio : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    explicit DeferredAudio(Opener open);
    ~DeferredAudio() override;
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    bool Decode(AudioClipAsset& clip) override { return Device().Decode(clip); }
    int CreateSource() override { return Device().CreateSource(); }
    void DestroySource(int source) override { Device().DestroySource(source); }
    void Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) override {
        Device().Play(source, std::move(clip), loop, volume);
    }
    void PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) override {
        Device().PlayOneShot(source, std::move(clip), volume);
    }
    void Stop(int source) override { Device().Stop(source); }
    void Pause(int source) override { Device().Pause(source); }
    void Resume(int source) override { Device().Resume(source); }
    void SetVolume(int source, float volume) override { Device().SetVolume(source, volume); }
    void SetLoop(int source, bool loop) override { Device().SetLoop(source, loop); }

    // Waits for the opening; the device that plays (a silent one when none opened). Thread-safe.
    AudioBackend& Device();

private:
    std::future<std::unique_ptr<AudioBackend>> opening_;
    std::once_flag opened_;
    std::unique_ptr<AudioBackend> device_;
};

}  // namespace engine
