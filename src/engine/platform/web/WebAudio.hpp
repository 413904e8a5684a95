#pragma once

#include <memory>

#include "engine/platform/Audio.hpp"

namespace engine {

// Sound through the page's Web Audio: each source is a gain node, each clip a decoded buffer. Pages may only
// start sound after a tap or a key, so the sound context wakes on the first one; what plays before is silent.
// Decoding is the browser's and finishes a little later: a clip played before it is ready starts when it is.
class WebAudio : public AudioBackend {
public:
    // nullptr when the browser has no Web Audio (the game then runs silent).
    static std::unique_ptr<WebAudio> Open();

    bool Decode(AudioClipAsset& clip) override;
    int CreateSource() override;
    void DestroySource(int source) override;
    void Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) override;
    void PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) override;
    void Stop(int source) override;
    void Pause(int source) override;
    void Resume(int source) override;
    void SetVolume(int source, float volume) override;
    void SetLoop(int source, bool loop) override;

private:
    WebAudio() = default;
    int nextSource_ = 1;
};

}  // namespace engine
