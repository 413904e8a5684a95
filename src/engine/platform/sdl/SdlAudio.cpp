#include "engine/platform/sdl/SdlAudio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.hpp"

namespace engine {
namespace {

constexpr uint32_t DecodedMagic = 0x4C55444Fu;

// A clip converted to the device's format. The chunk points into our own buffer, so freeing it
// needs no mixer call (clips may outlive the device: the game's resource cache lives for the whole run).
// Copied, not taken over: the mixer's buffer is the converter's, several times the samples' size.
struct DecodedClip {
    uint32_t magic = DecodedMagic;
    std::vector<Uint8> pcm;
    Mix_Chunk chunk{};
};

Mix_Chunk* ChunkOf(const AudioClipAsset& clip) {
    auto* d = static_cast<DecodedClip*>(clip.decoded.get());
    return d && d->magic == DecodedMagic ? &d->chunk : nullptr;
}

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

std::string NameOf(const AudioClipAsset& clip) {
    return clip.file.empty() ? clip.path : clip.file;
}

}  // namespace

struct SdlAudio::Music {
    explicit Music(Mix_Music* m) : stream(m) {}
    ~Music() {
        Mix_HaltMusic();
        Mix_FreeMusic(stream);
    }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    Mix_Music* stream;
};

SdlAudio::SdlAudio() = default;

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "): the game runs silent");
        return nullptr;
    }
    // The clips are recorded at 22,050 Hz or less, in mono, and nothing is panned: a higher rate or a second
    // channel only makes every decoded clip (the music above all) bigger. 512 frames keep the delay of a sound
    // where 1,024 frames at 44,100 Hz had it. A device that wants stereo gets it: the mixer converts.
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 512) != 0) {
        Log::Warning(std::string("No sound device (") + Mix_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(16)));
    return audio;
}

SdlAudio::~SdlAudio() {
    music_.reset();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    channels_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Decode(AudioClipAsset& clip) {
    // The mixer opens a stream on the main thread when it plays; here only the file's headers are checked.
    if (clip.streamed) {
        if (NullAudio::ReadStreamedWaveLength(clip) || NullAudio::ReadStreamedMp3Length(clip)) return true;
        Log::Warning("Cannot stream sound " + NameOf(clip) + ": not a readable WAV or MP3 file");
        return false;
    }
    if (clip.bytes.empty() || clip.bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    Mix_Chunk* loaded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Warning("Cannot decode sound " + NameOf(clip) + ": " + Mix_GetError());
        return false;
    }
    auto decoded = std::make_shared<DecodedClip>();
    decoded->pcm.assign(loaded->abuf, loaded->abuf + loaded->alen);
    Mix_FreeChunk(loaded);
    decoded->chunk.allocated = 0;
    decoded->chunk.abuf = decoded->pcm.data();
    decoded->chunk.alen = static_cast<Uint32>(decoded->pcm.size());
    decoded->chunk.volume = MIX_MAX_VOLUME;

    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        const double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        clip.seconds = static_cast<float>(static_cast<double>(decoded->pcm.size()) / bytesPerSecond);
    }
    clip.decoded = std::move(decoded);
    std::vector<uint8_t>().swap(clip.bytes);  // the file is not read again: the decoded form plays
    return true;
}

int SdlAudio::CreateSource() {
    const int id = nextSource_++;
    sources_[id] = Source{};
    return id;
}

void SdlAudio::DestroySource(int source) {
    Stop(source);
    sources_.erase(source);
}

SdlAudio::Source* SdlAudio::Find(int source) {
    auto it = sources_.find(source);
    return it == sources_.end() ? nullptr : &it->second;
}

bool SdlAudio::Owns(int channel, int source) const {
    return channels_[static_cast<size_t>(channel)].source == source && Mix_Playing(channel);
}

int SdlAudio::StartChannel(int mixVolume, const AudioClipAsset& clip, bool loop) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    int channel = -1;
    for (int i = 0; i < static_cast<int>(channels_.size()) && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0 && channels_.size() < MaxChannels) {
        channel = static_cast<int>(channels_.size());
        channels_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
    }
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return -1;  // every channel is sounding
    Mix_Volume(channel, mixVolume);  // before it starts, so the first samples are not too loud
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

bool SdlAudio::OwnsMusic(int source) const {
    return music_ && musicSource_ == source && Mix_PlayingMusic();
}

void SdlAudio::StopMusic() {
    music_.reset();
    musicSource_ = 0;
}

void SdlAudio::StartMusic(int source, const AudioClipAsset& clip, bool loop, int mixVolume) {
    StopMusic();
    // Read from the file as it plays: nothing of it is held but the mixer's small buffers.
    SDL_RWops* rw = clip.source.empty() ? nullptr : SDL_RWFromFile(clip.source.c_str(), "rb");
    if (!rw) {
        Log::Warning("Cannot play music " + NameOf(clip) + ": the file cannot be opened");
        return;
    }
    Mix_Music* stream = Mix_LoadMUS_RW(rw, 1);  // closes the file itself, also when it fails
    if (!stream) {
        Log::Warning("Cannot play music " + NameOf(clip) + ": " + Mix_GetError());
        return;
    }
    auto music = std::make_unique<Music>(stream);
    Mix_VolumeMusic(mixVolume);  // before it starts, so the first samples are not too loud
    Mix_ResumeMusic();           // a new stream plays even where the last one was paused
    if (Mix_PlayMusic(stream, loop ? -1 : 0) != 0) {
        Log::Warning("Cannot play music " + NameOf(clip) + ": " + Mix_GetError());
        return;
    }
    music_ = std::move(music);
    musicSource_ = source;
}

void SdlAudio::Play(int source, std::shared_ptr<const AudioClipAsset> clip, bool loop, float volume) {
    Source* s = Find(source);
    if (!s || !clip) return;
    s->volume = std::clamp(volume, 0.f, 1.f);
    s->loop = loop;
    if (s->mainChannel >= 0 && Owns(s->mainChannel, source)) Mix_HaltChannel(s->mainChannel);
    s->mainChannel = -1;
    if (musicSource_ == source) StopMusic();
    if (clip->streamed) {
        StartMusic(source, *clip, loop, MixVolume(s->volume));
        return;
    }
    s->mainChannel = StartChannel(MixVolume(s->volume), *clip, loop);
    if (s->mainChannel >= 0) channels_[static_cast<size_t>(s->mainChannel)] = {source, 1, std::move(clip)};
}

void SdlAudio::PlayOneShot(int source, std::shared_ptr<const AudioClipAsset> clip, float volume) {
    Source* s = Find(source);
    if (!s || !clip) return;
    if (clip->streamed) {
        // The mixer streams one clip at a time: as an effect it would cut the music off.
        if (!warnedOneShot_) Log::Warning("Sound " + NameOf(*clip) + " is streamed: it plays only as music");
        warnedOneShot_ = true;
        return;
    }
    const float scale = std::clamp(volume, 0.f, 1.f);
    const int channel = StartChannel(MixVolume(s->volume * scale), *clip, false);
    if (channel >= 0) channels_[static_cast<size_t>(channel)] = {source, scale, std::move(clip)};
}

void SdlAudio::Stop(int source) {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[static_cast<size_t>(ch)].source != source) continue;
        if (Mix_Playing(ch)) Mix_HaltChannel(ch);
        channels_[static_cast<size_t>(ch)] = {};
    }
    if (musicSource_ == source) StopMusic();
    if (Source* s = Find(source)) s->mainChannel = -1;
}

void SdlAudio::Pause(int source) {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (Owns(ch, source)) Mix_Pause(ch);
    if (OwnsMusic(source)) Mix_PauseMusic();
}

void SdlAudio::Resume(int source) {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (Owns(ch, source)) Mix_Resume(ch);
    if (OwnsMusic(source)) Mix_ResumeMusic();
}

void SdlAudio::SetVolume(int source, float volume) {
    Source* s = Find(source);
    if (!s) return;
    s->volume = std::clamp(volume, 0.f, 1.f);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (Owns(ch, source)) Mix_Volume(ch, MixVolume(s->volume * channels_[static_cast<size_t>(ch)].scale));
    if (OwnsMusic(source)) Mix_VolumeMusic(MixVolume(s->volume));
}

void SdlAudio::SetLoop(int source, bool loop) {
    if (Source* s = Find(source)) s->loop = loop;
}

bool SdlAudio::IsPlaying(int source) const {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (Owns(ch, source) && !Mix_Paused(ch)) return true;
    return OwnsMusic(source) && !Mix_PausedMusic();
}

int SdlAudio::SoundingChannels(int source) const {
    int n = 0;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) n += Owns(ch, source);
    return n + (OwnsMusic(source) ? 1 : 0);
}

bool SdlAudio::IsPaused(int source) const {
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch)
        if (Owns(ch, source) && Mix_Paused(ch)) return true;
    return OwnsMusic(source) && Mix_PausedMusic();
}

bool SdlAudio::Streams(int source) const {
    return OwnsMusic(source);
}

}  // namespace engine
