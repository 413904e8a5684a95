/*
 * Controls one music source and one effects source, with volume, pause and off state held in
 * statics. Init binds the sources; while a source is unbound, the setters still record their state
 * but reach nothing. Requests by name go through PlayFrom, which checks the stored switch, then
 * plays a cached clip at once or loads it first. Switching sound off through the Set methods
 * changes both the flag in memory, which stops the source, and the stored switch, which blocks
 * later requests.
 */
#include "core/services/AudioManager.hpp"

#include <algorithm>
#include <cctype>

#include "core/services/ResLoader.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/data/Resources.hpp"

namespace core {

engine::Ref<engine::AudioSource> AudioManager::bgmCom;
engine::Ref<engine::AudioSource> AudioManager::sfxCom;
float AudioManager::bgmVolume = 0;
float AudioManager::sfxVolume = 0;
bool AudioManager::isBgmPaused = false;
bool AudioManager::isBgmOff = false;
bool AudioManager::isSfxPaused = false;
bool AudioManager::isSfxOff = false;

namespace {

constexpr const char* BgmSwitch = "BgmSwitch";
constexpr const char* SfxSwitch = "SfxSwitch";
constexpr const char* SoundSwitch = "SoundSwitch";

engine::Prefs& Store() { return engine::Engine::Get().GetPrefs(); }

// Gives null both when the node is missing and when it has no audio source. Users of the
// references check them each time, so such a scene stays silent.
engine::AudioSource* SourceOn(const char* nodeName) {
    engine::Node* node = engine::Engine::Get().CurrentScene().Find(nodeName);
    return node ? node->GetComponent<engine::AudioSource>() : nullptr;
}

std::string Trimmed(const std::string& s) {
    auto first = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    // The backward search ends in a reverse iterator, and base() turns it into the position just
    // after the last non-space character. For blank text, first is the end and last the beginning,
    // so the comparison below yields an empty string.
    auto last = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return first < last ? std::string(first, last) : std::string();
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    const std::string_view bv(b);
    // The sizes must match before std::equal runs, because it reads as many characters from the
    // second text as the first one has.
    return a.size() == bv.size() && std::equal(a.begin(), a.end(), bv.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative values, which a plain char
               // can hold.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

float Clamp01(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v > 1 ? 1 : v;
}

}  // namespace

bool AudioManager::ReadSwitch(const std::string& key) {
    // Surrounding spaces and letter case are ignored, so " true " reads as True.
    const std::string text = Trimmed(Store().GetString(key, "False"));
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    engine::Log::Warning("Stored switch " + key + " is not True or False: \"" + text + "\"; read as False");
    return false;
}

void AudioManager::StreamMusic(engine::Resources& resources) {
    resources.StreamAudio(MusicClip);
}

void AudioManager::Init() {
    bgmCom = SourceOn("bgmCom");
    sfxCom = SourceOn("sfxCom");
    // The volumes come after the sources are bound, since a setter passes its value on only to a
    // bound source.
    SetSfxVolume(Store().GetFloat("SfxVolume", 1));
    SetBgmVolume(Store().GetFloat("BgmVolume", 1));
    const bool musicOff = ReadSwitch(BgmSwitch);
    if (auto* bgm = bgmCom.Get()) {
        // The clip is taken from the cache, so the music has to be loaded before Init runs.
        bgm->clip = ResLoader::Get<engine::AudioClipAsset>(MusicClip);
        bgm->SetLoop(true);
    }
    engine::Log::Info(std::string("Init AudioManager:") + BoolText(musicOff));
    if (auto* bgm = bgmCom.Get()) {
        if (musicOff)
            bgm->Stop();
        else
            bgm->Play();
    }
}

void AudioManager::SetBgmVolume(float volume) {
    const float v = Clamp01(volume);
    if (v == bgmVolume) return;
    bgmVolume = v;
    if (auto* s = bgmCom.Get()) s->SetVolume(v);
}

void AudioManager::SetSfxVolume(float volume) {
    const float v = Clamp01(volume);
    if (v == sfxVolume) return;
    sfxVolume = v;
    if (auto* s = sfxCom.Get()) s->SetVolume(v);
}

void AudioManager::SetBgmPaused(bool paused) {
    // A repeated request stops here, so Pause and UnPause reach the source only when the state
    // changes.
    if (paused == isBgmPaused) return;
    isBgmPaused = paused;
    if (auto* s = bgmCom.Get()) paused ? s->Pause() : s->UnPause();
}

void AudioManager::SetSfxPaused(bool paused) {
    if (paused == isSfxPaused) return;
    isSfxPaused = paused;
    if (auto* s = sfxCom.Get()) paused ? s->Pause() : s->UnPause();
}

void AudioManager::ApplyBgmOff(bool off) {
    if (off == isBgmOff) return;
    isBgmOff = off;
    // Clearing the flag starts nothing: music stopped here stays silent until something plays it
    // again.
    if (off) StopBgm();
}

void AudioManager::ApplySfxOff(bool off) {
    if (off == isSfxOff) return;
    isSfxOff = off;
    if (off) StopSfx();
}

void AudioManager::StopBgm() {
    if (auto* s = bgmCom.Get()) s->Stop();
}

void AudioManager::StopSfx() {
    if (auto* s = sfxCom.Get()) s->Stop();
}

void AudioManager::PlayMusic(std::shared_ptr<engine::AudioClipAsset> clip, bool loop) {
    if (auto* s = bgmCom.Get()) {
        s->clip = std::move(clip);
        s->SetLoop(loop);
        s->Play();
    }
}

void AudioManager::PlayEffect(std::shared_ptr<engine::AudioClipAsset> clip) {
    if (auto* s = sfxCom.Get()) s->PlayOneShot(std::move(clip));
}

// The stored switch isn't consulted here. PlayFrom checks it for named requests; a direct call
// plays regardless.
void AudioManager::PlayBgmClip(const std::string& name, bool loop) {
    auto clip = ResLoader::Get<engine::AudioClipAsset>("Audios/" + name);
    if (!clip) {
        // The message says that the audio doesn't exist and should be loaded beforehand.
        engine::Log::Warning("音频不存在，请提前加载");
        return;
    }
    PlayMusic(std::move(clip), loop);
}

void AudioManager::PlaySfxClip(const std::string& name, bool loop) {
    (void)loop;
    auto clip = ResLoader::Get<engine::AudioClipAsset>("Audios/" + name);
    if (!clip) {
        engine::Log::Warning("音效不存在，请提前加载");
        return;
    }
    PlayEffect(std::move(clip));
}

void AudioManager::SetBgmOff(bool off) {
    ApplyBgmOff(off);
    // Written even when the flag didn't change. After a start with "True" stored, the flag is
    // still false, so switching on returns early above, yet the store must become "False".
    Store().SetString(BgmSwitch, BoolText(off));
}

void AudioManager::SetSfxOff(bool off) {
    ApplySfxOff(off);
    Store().SetString(SfxSwitch, BoolText(off));
}

void AudioManager::SetSoundOff(bool off) {
    SetBgmOff(off);
    SetSfxOff(off);
    Store().SetString(SoundSwitch, BoolText(off));
}

engine::Task<void> AudioManager::PlayBgm(const std::string& bgmName, bool isLoop) {
    return PlayFrom(bgmName, isLoop, true);
}

engine::Task<void> AudioManager::PlaySfx(const std::string& sfxName, bool isLoop) {
    return PlayFrom(sfxName, isLoop, false);
}

engine::Task<void> AudioManager::PlayFrom(const std::string& name, bool isLoop, bool music) {
    // A request that is switched off counts as done, so a caller awaiting it simply continues.
    if (ReadSwitch(music ? BgmSwitch : SfxSwitch)) return engine::Task<void>::Completed();
    // Played at once, as the load of a cached clip would have completed within the call anyway. A path cached
    // as another kind of resource takes the long way, which says the clip is missing.
    if (auto clip = ResLoader::Get<engine::AudioClipAsset>("Audios/" + name)) {
        if (music)
            PlayMusic(std::move(clip), isLoop);
        else
            PlayEffect(std::move(clip));
        return engine::Task<void>::Completed();
    }
    return LoadThenPlay(name, isLoop, music);
}

// The name is taken by value because the coroutine can suspend during the load and use it
// afterwards; a reference to the caller's string could dangle by then.
engine::Task<void> AudioManager::LoadThenPlay(std::string name, bool isLoop, bool music) {
    auto loaded = co_await ResLoader::LoadAsync<engine::AudioClipAsset>("Audios/" + name);
    // A failed load ends the task here with the loader's error, so playback below follows only a
    // successful load.
    if (!loaded) co_await engine::Fail(loaded.error());
    // The clip is looked up again by name, so these calls also handle a result that isn't an audio
    // clip. Effects pass false, as looping doesn't apply to them.
    if (music)
        PlayBgmClip(name, isLoop);
    else
        PlaySfxClip(name, false);
}

void AudioManager::Reset() {
    // Only the state in memory is cleared. The sources aren't stopped, and the stored switches and
    // volumes stay as they are.
    bgmCom = nullptr;
    sfxCom = nullptr;
    bgmVolume = sfxVolume = 0;
    isBgmPaused = isBgmOff = isSfxPaused = isSfxOff = false;
}

}  // namespace core
