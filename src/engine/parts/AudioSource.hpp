#pragma once

#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/data/Resource.hpp"

namespace engine {

class AudioBackend;
class SceneHost;

// One channel of the engine's audio back end, owned by a node: created with the component,
// released when it is destroyed.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClipAsset> clip;
    bool loop = false;
    float volume = 1;

    // Plays `clip` from its start, replacing what the source played; nothing without a clip.
    void Play();
    // Plays `one` once over whatever the source plays.
    void PlayOneShot(std::shared_ptr<const AudioClipAsset> one);
    void Stop();
    void Pause();
    void UnPause();
    void SetVolume(float v);
    void SetLoop(bool on);
    // As far as the source knows: playing since Play and not stopped, paused, or past the clip's end
    // (a clip of unknown length, or a looping one, plays until stopped).
    bool IsPlaying() const;
    int SourceId() const { return source_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SceneHost* Host() const;
    AudioBackend* Backend();  // the host's current back end; a replaced one gets a new channel
    double Now() const;

    AudioBackend* backend_ = nullptr;
    int source_ = 0;
    bool released_ = false;  // its channel went with OnDestroy
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;  // unscaled seconds, shifted forward by pauses
    double pausedAt_ = 0;
    float playingLength_ = 0;  // 0: unknown or looping
};

}  // namespace engine
