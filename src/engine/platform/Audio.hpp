#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resource.hpp"

namespace engine {

// The sound device. Each audio source is a channel id; the back end mixes them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Turns a WAV file (or an MP3 file, where the back end decodes one) into the back end's playable form;
    // false when it cannot be decoded.
    // A streamed clip comes with its file's path instead of its bytes: the back end checks it here and reads it
    // as it plays. Called on the loader's worker thread.
    virtual bool Decode(AudioClipAsset& clip) = 0;

    virtual int CreateSource() = 0;
    virtual void DestroySource(int source) = 0;
    // Plays the clip from its start on the source, replacing what it played. A streamed clip that cannot be
    // read any more logs one line and leaves the source silent.
    virtual void Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) = 0;
    // Plays the clip once over whatever the source plays (not a streamed clip: those play only through Play).
    virtual void PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) = 0;
    virtual void Stop(int source) = 0;
    virtual void Pause(int source) = 0;
    virtual void Resume(int source) = 0;
    virtual void SetVolume(int source, float volume) = 0;
    virtual void SetLoop(int source, bool loop) = 0;
};

// Records what it was asked; plays nothing. The tests' back end, and the silent fallback.
class NullAudio : public AudioBackend {
public:
    struct Call {
        std::string op;    // "play", "oneshot", "stop", "pause", "resume", "volume", "loop"
        int source;
        std::string clip;  // resource path of the clip, when there is one
        float value;       // volume, or loop flag as 0/1
    };
    bool Decode(AudioClipAsset& clip) override;
    // Reads a RIFF/WAVE file's length into clip.seconds, keeping its bytes; false when it is not one.
    static bool ReadWaveLength(AudioClipAsset& clip);
    // The same for a streamed clip, from the headers of the file at clip.source (its samples are not read);
    // false when it cannot be opened, is not a WAVE file or holds no samples.
    static bool ReadStreamedWaveLength(AudioClipAsset& clip);
    // Reads an MPEG layer III file's length into clip.seconds, keeping its bytes: from the encoder's frame count
    // when the first frame carries one, else from the first frame's bit rate; false when it is not one.
    static bool ReadMp3Length(AudioClipAsset& clip);
    // The same for a streamed clip, from the head of the file at clip.source.
    static bool ReadStreamedMp3Length(AudioClipAsset& clip);
    int CreateSource() override { return nextSource_++; }
    void DestroySource(int) override {}
    void Play(int s, std::shared_ptr<const AudioClipAsset> c, bool loop, float v) override {
        calls.push_back({"play", s, c ? c->path : "", loop ? 1.f : 0.f});
        (void)v;
    }
    void PlayOneShot(int s, std::shared_ptr<const AudioClipAsset> c, float v) override {
        calls.push_back({"oneshot", s, c ? c->path : "", v});
    }
    void Stop(int s) override { calls.push_back({"stop", s, "", 0}); }
    void Pause(int s) override { calls.push_back({"pause", s, "", 0}); }
    void Resume(int s) override { calls.push_back({"resume", s, "", 0}); }
    void SetVolume(int s, float v) override { calls.push_back({"volume", s, "", v}); }
    void SetLoop(int s, bool l) override { calls.push_back({"loop", s, "", l ? 1.f : 0.f}); }

    std::vector<Call> calls;
    size_t Count(const std::string& op, const std::string& clip = "") const;

private:
    int nextSource_ = 1;
};

}  // namespace engine
