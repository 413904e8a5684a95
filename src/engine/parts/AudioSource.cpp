/*
 * Forwards playback calls to one channel of the host's audio back end and works out from the
 * host's unscaled time whether a clip is still running. The calls reach the channel through
 * Backend, which takes one when needed and gives nullptr without a host or after OnDestroy.
 */
#include "engine/parts/AudioSource.hpp"

#include "engine/platform/Audio.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/SceneHost.hpp"

namespace engine {

SceneHost* AudioSource::Host() const {
    return GetNode() ? GetNode()->Host() : nullptr;
}

AudioBackend* AudioSource::Backend() {
    SceneHost* e = Host();
    if (!e || released_) return nullptr;
    AudioBackend* current = &e->Audio();
    // The first call finds backend_ null, so the initial channel is taken here too.
    if (current != backend_) {
        // The old back end is gone with its channels; take one on the new one.
        backend_ = current;
        source_ = backend_->CreateSource();
    }
    return backend_;
}

double AudioSource::Now() const {
    const SceneHost* e = Host();
    return e ? e->UnscaledTime() : 0.0;
}

void AudioSource::OnCreate() {
    Backend();
}

void AudioSource::OnDestroy() {
    SceneHost* e = Host();
    // A channel number belongs to the back end that issued it, so it is given back only if that
    // one is still current.
    if (e && backend_ == &e->Audio()) backend_->DestroySource(source_);
    backend_ = nullptr;
    released_ = true;
    playing_ = paused_ = false;
}

void AudioSource::Play() {
    AudioBackend* b = Backend();
    if (!b || !clip) {
        playing_ = false;
        return;
    }
    b->Play(source_, clip, loop, volume);
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
    playingLength_ = loop ? 0.0f : clip->seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClipAsset> one) {
    AudioBackend* b = Backend();
    if (!b || !one) return;
    b->PlayOneShot(source_, std::move(one), volume);
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) b->Stop(source_);
    playing_ = paused_ = false;
}

void AudioSource::Pause() {
    if (AudioBackend* b = Backend()) b->Pause(source_);
    // A second Pause must not move pausedAt_, or UnPause would count part of the pause as playing
    // time.
    if (playing_ && !paused_) {
        paused_ = true;
        pausedAt_ = Now();
    }
}

void AudioSource::UnPause() {
    if (AudioBackend* b = Backend()) b->Resume(source_);
    if (paused_) {
        paused_ = false;
        // Started at 10, paused at 12 and resumed at 17, startedAt_ becomes 15, so two seconds
        // still count as played.
        startedAt_ += Now() - pausedAt_;
    }
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (AudioBackend* b = Backend()) b->SetVolume(source_, v);
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    if (AudioBackend* b = Backend()) b->SetLoop(source_, on);
    if (playing_ && on) playingLength_ = 0;
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || paused_) return false;
    if (playingLength_ <= 0) return true;
    return Now() - startedAt_ < playingLength_;
}

}  // namespace engine
