#pragma once

#include <memory>
#include <string>

#include "engine/parts/AudioSource.hpp"
#include "engine/scene/Object.hpp"
#include "engine/time/TaskFwd.hpp"

namespace engine {
class Resources;
}

namespace core {

// Music and sound effects: one source each, found on the scene nodes "bgmCom" and "sfxCom" by Init.
// The stored switches "BgmSwitch" and "SfxSwitch" ("True" means off) decide whether PlayBgm and PlaySfx
// play; the off flags only decide whether a source is stopped when a switch is turned off.
class AudioManager {
public:
    // The music the music source plays. It is streamed from its file, not kept decoded: it is the longest clip.
    static constexpr const char* MusicClip = "Audios/bgm";
    // Tells the resources which clips are music; before they are loaded (the loading screen loads them all).
    static void StreamMusic(engine::Resources& resources);

    static void Init();

    static float GetBgmVolume() { return bgmVolume; }
    static float GetSfxVolume() { return sfxVolume; }
    // Clamped to [0, 1]; applied to the source only when it differs from the last applied volume.
    static void SetBgmVolume(float volume);
    static void SetSfxVolume(float volume);

    static bool IsBgmPaused() { return isBgmPaused; }
    static bool IsSfxPaused() { return isSfxPaused; }
    static void SetBgmPaused(bool paused);
    static void SetSfxPaused(bool paused);

    static bool IsBgmOff() { return isBgmOff; }
    static bool IsSfxOff() { return isSfxOff; }
    static void ApplyBgmOff(bool off);
    static void ApplySfxOff(bool off);

    static void StopBgm();
    static void StopSfx();
    // The cached clip "Audios/<name>"; a warning when it is not cached.
    static void PlayBgmClip(const std::string& name, bool loop);
    static void PlaySfxClip(const std::string& name, bool loop);  // loop has no effect: effects play once

    // Switch and store ("True"/"False"); SetSoundOff writes "BgmSwitch", "SfxSwitch", then "SoundSwitch".
    static void SetBgmOff(bool off);
    static void SetSfxOff(bool off);
    static void SetSoundOff(bool off);

    // Unless switched off: loads "Audios/<name>" when needed, then plays it. A failed load ends silently.
    // A clip already loaded plays within the call, without a coroutine; the task is then done.
    static engine::Task<void> PlayBgm(const std::string& bgmName, bool isLoop);
    static engine::Task<void> PlaySfx(const std::string& sfxName, bool isLoop = false);

    // A stored switch: absent reads as off = false. A text that is not a boolean (a hand-edited or damaged
    // file) reads the same, with a warning naming the key.
    static bool ReadSwitch(const std::string& key);
    static const char* BoolText(bool b) { return b ? "True" : "False"; }

    // Back to the state of a fresh process (tests only).
    static void Reset();

    static engine::Ref<engine::AudioSource> bgmCom;
    static engine::Ref<engine::AudioSource> sfxCom;

private:
    static engine::Task<void> PlayFrom(const std::string& name, bool isLoop, bool music);
    static engine::Task<void> LoadThenPlay(std::string name, bool isLoop, bool music);
    static void PlayMusic(std::shared_ptr<engine::AudioClipAsset> clip, bool loop);
    static void PlayEffect(std::shared_ptr<engine::AudioClipAsset> clip);

    static float bgmVolume;
    static float sfxVolume;
    static bool isBgmPaused;
    static bool isBgmOff;
    static bool isSfxPaused;
    static bool isSfxOff;
};

}  // namespace core
