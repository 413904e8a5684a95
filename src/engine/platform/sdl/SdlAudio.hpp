#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/Audio.hpp"

namespace engine {

// The sound device through SDL2_mixer. A source owns the channels it started: Play() uses one channel
// (replacing the sound it played), PlayOneShot() takes any free channel, so effects sound over one another.
// A streamed clip plays on the mixer's one music stream, read from its file as it sounds: starting one stops
// the one another source streamed.
class SdlAudio : public AudioBackend {
public:
    // Opens the device; nullptr and one warning when there is none (the caller falls back to silence).
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    bool Decode(AudioClipAsset& clip) override;
    int CreateSource() override;
    void DestroySource(int source) override;
    void Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) override;
    void PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) override;
    void Stop(int source) override;
    void Pause(int source) override;
    void Resume(int source) override;
    void SetVolume(int source, float volume) override;
    // Takes effect at the next Play: the mixer cannot change the loop count of a sounding channel.
    void SetLoop(int source, bool loop) override;

    // What the mixer reports for the source's channels and its music stream.
    bool IsPlaying(int source) const;
    bool IsPaused(int source) const;
    int SoundingChannels(int source) const;
    bool Streams(int source) const;

    static constexpr int MaxChannels = 64;

private:
    SdlAudio();
    struct Source {
        float volume = 1;
        bool loop = false;
        int mainChannel = -1;
    };
    struct Channel {
        int source = 0;                              // owner, 0: free
        float scale = 1;                             // one-shot volume relative to the source's
        std::shared_ptr<const AudioClipAsset> clip;  // kept alive while the mixer may read it
    };
    Source* Find(int source);
    int StartChannel(int mixVolume, const AudioClipAsset& clip, bool loop);
    bool Owns(int channel, int source) const;
    void StartMusic(int source, const AudioClipAsset& clip, bool loop, int mixVolume);
    void StopMusic();
    bool OwnsMusic(int source) const;

    std::unordered_map<int, Source> sources_;
    std::vector<Channel> channels_;
    int nextSource_ = 1;
    struct Music;
    std::unique_ptr<Music> music_;  // the stream playing (or paused, or ended); it holds its file open
    int musicSource_ = 0;           // its owner, 0: none
    bool warnedOneShot_ = false;
};

}  // namespace engine
