/*
 * Checks AudioManager through the calls that reach a recording audio back end, together with the
 * stored preferences and the log. A typical test preloads clips or leaves them out, sets
 * preferences, calls Init, then drives the static AudioManager functions and compares the recorded
 * operations on the music and effects sources. AudioManager and ResLoader keep static state that
 * outlives one engine, so it is cleared around each test. Preferences and preloads that Init
 * should see must be in place before it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CoreFixture.hpp"
#include "core/services/AudioManager.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/parts/AudioSource.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"

using core::AudioManager;
using core::ResLoader;
using engine::AudioClipAsset;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // The engine member already exists here. Neither source is handed to AudioManager, so both
    // named nodes must be in the scene before a test calls Init.
    void SetUp() override {
        ResLoader::Clear();
        AudioManager::Reset();
        auto& scene = engine->CurrentScene();
        bgm = scene.CreateRoot("bgmCom")->AddComponent<engine::AudioSource>();
        sfx = scene.CreateRoot("sfxCom")->AddComponent<engine::AudioSource>();
    }
    // Runs before the engine member is destroyed, so the static state is dropped while the sources
    // and clips it may refer to still exist.
    void TearDown() override {
        AudioManager::Reset();
        ResLoader::Clear();
    }
    // The cast is unchecked and relies on the test engine running with the NullAudio back end,
    // whose call list is what the tests read.
    engine::NullAudio& Audio() { return static_cast<engine::NullAudio&>(engine->Audio()); }
    engine::Prefs& Prefs() { return engine->GetPrefs(); }
    // The back end's calls on one source, as "op" or "op:clip".
    std::vector<std::string> CallsOn(const engine::AudioSource* s) {
        std::vector<std::string> out;
        for (const auto& c : Audio().calls)
            if (c.source == s->SourceId()) out.push_back(c.clip.empty() ? c.op : c.op + ":" + c.clip);
        return out;
    }
    // Keeps one entry for each volume call, including equal values in a row, so a needless
    // reapplication shows up as an extra element.
    std::vector<float> VolumesOn(const engine::AudioSource* s) {
        std::vector<float> out;
        for (const auto& c : Audio().calls)
            if (c.source == s->SourceId() && c.op == "volume") out.push_back(c.value);
        return out;
    }

    testing_support::TestEngine engine{core_test::FixtureAssets()};
    engine::AudioSource* bgm = nullptr;
    engine::AudioSource* sfx = nullptr;
    // Declared after the engine, so capture begins once the engine is built and ends before it is
    // torn down.
    engine::LogCapture log;
};

TEST_F(AudioManagerTest, InitWithNothingStoredAppliesFullVolumeAndStartsTheLoopingMusic) {
    core_test::Preload<AudioClipAsset>(engine, "Audios/bgm");
    AudioManager::Init();
    EXPECT_FLOAT_EQ(AudioManager::GetBgmVolume(), 1);
    EXPECT_FLOAT_EQ(AudioManager::GetSfxVolume(), 1);
    // The logged value is the stored off switch, so False means that the music is on.
    EXPECT_TRUE(log.Contains("Init AudioManager:False"));
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"volume", "loop", "play:Audios/bgm"}));
    EXPECT_TRUE(bgm->loop);
    EXPECT_EQ(VolumesOn(sfx), (std::vector<float>{1}));
}

// The music is read from its file as it plays rather than kept decoded; what the player hears of it is unchanged.
TEST_F(AudioManagerTest, TheMusicIsStreamedAndPlaysPausesAndStopsAsBefore) {
    // Comes before the preload, so that the music clip is already marked for streaming when it is
    // loaded. A streamed clip then arrives with no bytes in memory.
    AudioManager::StreamMusic(engine->Res());
    auto music = core_test::Preload<AudioClipAsset>(engine, AudioManager::MusicClip);
    auto effect = core_test::Preload<AudioClipAsset>(engine, "Audios/click");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(music->streamed);
    EXPECT_TRUE(music->bytes.empty());
    EXPECT_FALSE(effect->streamed) << "effects stay decoded: they start at once and sound over one another";

    Prefs().SetFloat("BgmVolume", 0.5f);
    AudioManager::Init();
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"volume", "loop", "play:Audios/bgm"}));
    EXPECT_EQ(VolumesOn(bgm), (std::vector<float>{0.5f}));
    // Drops what Init recorded, so the list below holds only the calls that follow.
    Audio().calls.clear();
    AudioManager::SetBgmPaused(true);
    AudioManager::SetBgmPaused(false);
    AudioManager::SetBgmVolume(0.75f);
    AudioManager::SetBgmOff(true);
    AudioManager::PlayBgm("bgm", true);  // switched off: stays silent
    AudioManager::SetBgmOff(false);
    AudioManager::PlayBgm("bgm", true);
    // Seven calls leave six records: PlayBgm while switched off and SetBgmOff(false) add nothing,
    // and the last PlayBgm adds both loop and play. The volume call appears because 0.75 differs
    // from the 0.5 applied by Init.
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"pause", "resume", "volume", "stop", "loop", "play:Audios/bgm"}));
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "False");
}

// One engine at a time: this one reads a copy of the assets whose music is spoilt.
TEST(AudioManagerDamagedMusicTest, ADamagedMusicFileIsNamedOnceAndTheGameGoesOnSilent) {
    // Declared before the engine so that the directory outlives the engine reading from it.
    testing_support::TempDir dir;
    std::filesystem::copy(core_test::FixtureAssets().assetsRoot, dir.Path(), std::filesystem::copy_options::recursive);
    // The RIFF and WAVE tags stand at offsets 0 and 8, as in a proper WAV file, but no format or
    // data chunk follows. The stream is a temporary, so the file is closed by the end of this
    // statement, before an engine can read it.
    std::ofstream(dir.Path() / "Audios" / "bgm.wav", std::ios::binary | std::ios::trunc) << "RIFF....WAVEjunk";
    engine::EngineOptions options = core_test::FixtureAssets();
    options.assetsRoot = dir.Path();
    // There is no fixture here, so state left by an earlier test is cleared by hand before the new
    // engine is built, and again at the end.
    ResLoader::Clear();
    AudioManager::Reset();
    testing_support::TestEngine engine{options};
    auto& scene = engine->CurrentScene();
    scene.CreateRoot("bgmCom")->AddComponent<engine::AudioSource>();
    scene.CreateRoot("sfxCom")->AddComponent<engine::AudioSource>();
    AudioManager::StreamMusic(engine->Res());
    // Capture starts after the set-up, so the single line expected below can only come from the
    // preload.
    engine::LogCapture log;
    EXPECT_EQ(core_test::Preload<AudioClipAsset>(engine, AudioManager::MusicClip), nullptr);
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Audios/bgm.wav: the audio back end cannot decode it");
    AudioManager::Init();
    auto task = AudioManager::PlayBgm("bgm", true);
    // The failed preload left no clip to play at once, so the task's outcome is read only after
    // pending loads have finished.
    core_test::FinishLoads(engine);
    EXPECT_TRUE(task.Failed());
    EXPECT_EQ(static_cast<engine::NullAudio&>(engine->Audio()).Count("play"), 0u);
    AudioManager::Reset();
    ResLoader::Clear();
}

TEST_F(AudioManagerTest, InitWithMusicSwitchedOffLeavesItStoppedButNotFlaggedOff) {
    // With the clip ready, the silence below can only come from the switch and not from a missing
    // clip.
    core_test::Preload<AudioClipAsset>(engine, "Audios/bgm");
    Prefs().SetString("BgmSwitch", "True");
    Prefs().SetFloat("BgmVolume", 0.25f);
    Prefs().SetFloat("SfxVolume", 7);
    AudioManager::Init();
    EXPECT_TRUE(log.Contains("Init AudioManager:True"));
    EXPECT_EQ(Audio().Count("play"), 0u);
    EXPECT_EQ(CallsOn(bgm).back(), "stop");
    // The stored switch and the flag behind IsBgmOff are separate: Init obeys the stored True and
    // stops the source, yet the flag stays false. In these tests it turns true only through
    // SetBgmOff(true).
    EXPECT_FALSE(AudioManager::IsBgmOff());
    EXPECT_FLOAT_EQ(AudioManager::GetBgmVolume(), 0.25f);
    // The stored 7 is clamped to the upper limit of 1 on reading.
    EXPECT_FLOAT_EQ(AudioManager::GetSfxVolume(), 1);
}

TEST_F(AudioManagerTest, InitWithoutPreloadedMusicStaysSilentWithoutAWarning) {
    AudioManager::Init();
    EXPECT_EQ(Audio().Count("play"), 0u);
    for (const auto& l : log.Lines()) EXPECT_NE(l.level, engine::LogLevel::Warning) << l.text;
}

TEST_F(AudioManagerTest, StoredSwitchTextsReadCaseInsensitivelyAndAnythingElseAsOn) {
    // Each row gives the stored text, the value ReadSwitch must return and whether it logs a line.
    // Case and surrounding spaces are ignored; any other text, even an empty one, reads as false
    // with one line logged.
    struct Case {
        const char* stored;
        bool off;
        bool warns;
    } cases[] = {
        {"True", true, false},  {"False", false, false}, {"true", true, false},  {"FALSE", false, false},
        {" True ", true, false}, {"yes", false, true},    {"", false, true},      {"1", false, true},
    };
    for (const auto& c : cases) {
        // Cleared in each pass because the line count is checked for that row alone.
        log.Clear();
        Prefs().SetString("SfxSwitch", c.stored);
        EXPECT_EQ(AudioManager::ReadSwitch("SfxSwitch"), c.off) << '"' << c.stored << '"';
        EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u) << '"' << c.stored << '"';
    }
    log.Clear();
    // A missing key is not the same as a stored empty text: it also reads as false, but nothing is
    // logged.
    Prefs().DeleteKey("SfxSwitch");
    EXPECT_FALSE(AudioManager::ReadSwitch("SfxSwitch"));
    Prefs().SetInt("SfxSwitch", 1);  // not a text at all: the store answers the default
    EXPECT_FALSE(AudioManager::ReadSwitch("SfxSwitch"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, DamagedSwitchStillLetsTheSoundPlayAndNamesTheKey) {
    core_test::Preload<AudioClipAsset>(engine, "Audios/click");
    AudioManager::Init();
    Prefs().SetString("SfxSwitch", "Tru");
    auto task = AudioManager::PlaySfx("click");
    // The clip is preloaded, so the task is finished on return, without FinishLoads.
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(CallsOn(sfx).back(), "oneshot:Audios/click");
    EXPECT_TRUE(log.Contains("Stored switch SfxSwitch is not True or False: \"Tru\"; read as False"));
    EXPECT_EQ(Prefs().GetString("SfxSwitch"), "Tru");  // nothing is rewritten behind the player's back
}

TEST_F(AudioManagerTest, PlaySfxLoadsOnFirstUseThenPlaysWithinTheCall) {
    AudioManager::Init();
    auto first = AudioManager::PlaySfx("eat");
    // The clip is not cached yet, so the call only starts a load and the sound waits for
    // FinishLoads. The second call finds it cached and needs no wait.
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(Audio().Count("oneshot"), 0u);
    core_test::FinishLoads(engine);
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(Audio().Count("oneshot", "Audios/eat"), 1u);
    auto second = AudioManager::PlaySfx("eat", true);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(Audio().Count("oneshot", "Audios/eat"), 2u);
    EXPECT_EQ(Audio().Count("play"), 0u);  // effects never replace what the source plays
}

// A loaded clip plays within the call, so effects sound in the order they are asked for, except that one still
// loading sounds when its load is done, after any loaded one asked for meanwhile.
TEST_F(AudioManagerTest, ALoadedEffectPlaysAtOnceWhileAnotherOneStillLoads) {
    core_test::Preload<AudioClipAsset>(engine, "Audios/click");
    AudioManager::Init();
    // Removes the volume call that Init made on the effects source, which would otherwise head the
    // lists compared below.
    Audio().calls.clear();
    auto loading = AudioManager::PlaySfx("eat");
    auto cached = AudioManager::PlaySfx("click");
    EXPECT_FALSE(loading.IsDone());
    EXPECT_TRUE(cached.IsDone());
    EXPECT_FALSE(cached.Failed());
    EXPECT_EQ(CallsOn(sfx), (std::vector<std::string>{"oneshot:Audios/click"}));
    core_test::FinishLoads(engine);
    EXPECT_TRUE(loading.IsDone());
    EXPECT_FALSE(loading.Failed());
    EXPECT_EQ(CallsOn(sfx), (std::vector<std::string>{"oneshot:Audios/click", "oneshot:Audios/eat"}));
    // Both clips are cached now, so this time they sound in the order asked: eat, then click.
    AudioManager::PlaySfx("eat");
    AudioManager::PlaySfx("click");
    EXPECT_EQ(CallsOn(sfx), (std::vector<std::string>{"oneshot:Audios/click", "oneshot:Audios/eat",
                                                      "oneshot:Audios/eat", "oneshot:Audios/click"}));
}

TEST_F(AudioManagerTest, SwitchedOffEffectsNeitherLoadNorPlay) {
    AudioManager::Init();
    Prefs().SetString("SfxSwitch", "True");
    auto task = AudioManager::PlaySfx("eat");
    EXPECT_TRUE(task.IsDone());
    // Gives any wrongly started load the chance to complete; without this, the null result below
    // could just mean that a load was still under way.
    core_test::FinishLoads(engine);
    EXPECT_EQ(ResLoader::Get<AudioClipAsset>("Audios/eat"), nullptr);
    EXPECT_EQ(Audio().Count("oneshot"), 0u);
}

TEST_F(AudioManagerTest, MissingClipPlaysNothingSilentlyButAnUncachedClipWarns) {
    AudioManager::Init();
    log.Clear();
    auto task = AudioManager::PlaySfx("nothing");
    core_test::FinishLoads(engine);
    EXPECT_TRUE(task.Failed());
    EXPECT_EQ(Audio().Count("oneshot"), 0u);
    EXPECT_TRUE(log.Lines().empty());

    // Unlike PlaySfx and PlayBgm, the two Clip functions do not load a clip that is not cached.
    // They log a text asking for it to be loaded beforehand, worded differently for effects and
    // for music.
    AudioManager::PlaySfxClip("pieceMove", false);
    AudioManager::PlayBgmClip("pieceMove", true);
    EXPECT_TRUE(log.Contains("音效不存在，请提前加载"));
    EXPECT_TRUE(log.Contains("音频不存在，请提前加载"));
}

TEST_F(AudioManagerTest, PlayBgmHonoursTheMusicSwitchAndTheLoopFlag) {
    core_test::Preload<AudioClipAsset>(engine, "Audios/bgm");
    AudioManager::Init();
    Audio().calls.clear();
    // Written straight to the preferences after Init, which shows that PlayBgm reads the stored
    // switch at the time of the call.
    Prefs().SetString("BgmSwitch", "True");
    AudioManager::PlayBgm("bgm", true);
    EXPECT_EQ(Audio().Count("play"), 0u);
    Prefs().SetString("BgmSwitch", "False");
    AudioManager::PlayBgm("bgm", false);
    // The loop record marks the assignment and carries no value in this list, so it appears for
    // false too; the value is checked on the source itself.
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"loop", "play:Audios/bgm"}));
    EXPECT_FALSE(bgm->loop);
}

TEST_F(AudioManagerTest, SetBgmOffTwiceStopsOnceAndStoresEachTime) {
    AudioManager::Init();
    Audio().calls.clear();
    AudioManager::SetBgmOff(true);
    // A marker that the second call must overwrite. It proves that SetBgmOff stores the switch
    // even when the flag is already set, while the stop is sent only on the change.
    Prefs().SetString("BgmSwitch", "x");
    AudioManager::SetBgmOff(true);
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"stop"}));
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "True");
    EXPECT_TRUE(AudioManager::IsBgmOff());
    AudioManager::SetBgmOff(false);
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "False");
    EXPECT_EQ(Audio().Count("stop"), 1u);  // turning it on again does not start it
}

TEST_F(AudioManagerTest, SetSoundOffStoresAllThreeSwitchesAndStopsBothSources) {
    AudioManager::Init();
    Audio().calls.clear();
    AudioManager::SetSoundOff(true);
    EXPECT_EQ(Prefs().GetString("BgmSwitch"), "True");
    EXPECT_EQ(Prefs().GetString("SfxSwitch"), "True");
    EXPECT_EQ(Prefs().GetString("SoundSwitch"), "True");
    // Exactly two calls in all, the music source before the effects source. Asserted because both
    // entries are indexed next.
    ASSERT_EQ(Audio().calls.size(), 2u);
    EXPECT_EQ(Audio().calls[0].source, bgm->SourceId());
    EXPECT_EQ(Audio().calls[1].source, sfx->SourceId());
    AudioManager::SetSoundOff(false);
    EXPECT_EQ(Prefs().GetString("SoundSwitch"), "False");
}

TEST_F(AudioManagerTest, VolumesAreClampedAndNotReapplied) {
    AudioManager::Init();
    Audio().calls.clear();
    // Init leaves the volume at 1. Asking for 1.5 clamps to 1, which is no change, so the source
    // is not touched; -2 clamps to 0 and is sent once; 0.5 is sent once. The comparison uses the
    // clamped value, so the expected list ends as 0, 0.5.
    struct Step {
        float asked, applied;
        bool touchesSource;
    } steps[] = {{1.5f, 1, false}, {-2, 0, true}, {-2, 0, false}, {0.5f, 0.5f, true}, {0.5f, 0.5f, false}};
    std::vector<float> expected;
    for (const auto& s : steps) {
        AudioManager::SetSfxVolume(s.asked);
        EXPECT_FLOAT_EQ(AudioManager::GetSfxVolume(), s.applied);
        if (s.touchesSource) expected.push_back(s.applied);
        EXPECT_EQ(VolumesOn(sfx), expected) << s.asked;
    }
}

TEST_F(AudioManagerTest, PauseAndResumeOnlyOnAChange) {
    AudioManager::Init();
    Audio().calls.clear();
    AudioManager::SetBgmPaused(true);
    AudioManager::SetBgmPaused(true);
    EXPECT_TRUE(AudioManager::IsBgmPaused());
    AudioManager::SetBgmPaused(false);
    AudioManager::SetBgmPaused(false);
    // The effects were never paused, so resuming them is no change and must leave no call on their
    // source.
    AudioManager::SetSfxPaused(false);
    EXPECT_EQ(CallsOn(bgm), (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(CallsOn(sfx).empty());
}

}  // namespace
