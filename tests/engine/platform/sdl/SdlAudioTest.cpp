/*
 * Plays decoded clips and streamed music through SDL_mixer and checks what sounds, on which
 * source, and what is logged when something cannot play. A clip passes through Decode before it is
 * played on a source made by CreateSource; decoded clips take mixer channels, while a streamed one
 * takes the mixer's single music stream. The fixture runs on a driver that needs no sound card and
 * asks the back end or SDL_mixer for its state. The device tests open their own back end, and two
 * of them read the mixed samples back from a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "engine/base/Log.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "support/TestEngine.hpp"

using engine::AudioClipAsset;
using engine::SdlAudio;

namespace {

// A file that cannot be opened yields an empty vector and not an error, which Heard relies on
// while the output does not exist yet.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The disk driver's output holds a loud sample within two seconds (a real audio thread fills it).
bool Heard(const std::filesystem::path& out) {
    // Forty waits of 50 ms make the two seconds; a loud sample ends the wait early.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The audio thread keeps appending, so the whole file is read anew on each round.
        const auto bytes = ReadFile(out);
        // Two bytes form one signed sample, low byte first: 0x10 0x27 is 0x2710, or 10000, well
        // over the threshold of 1000. Stopping at k + 1 leaves out an odd last byte when the file
        // is caught in the middle of a write.
        for (size_t k = 0; k + 1 < bytes.size(); k += 2)
            if (std::abs(static_cast<int16_t>(bytes[k] | (bytes[k + 1] << 8))) > 1000) return true;
    }
    return false;
}

// The bytes are loaded here, before Decode, as it takes its input from the clip. A missing file
// shows up as empty bytes.
std::shared_ptr<AudioClipAsset> Clip(const char* name) {
    auto clip = std::make_shared<AudioClipAsset>();
    clip->path = std::string("Audios/") + name;
    clip->file = std::string(LUDO_SOURCE_ASSETS_DIR) + "/Audios/" + name + ".wav";
    clip->bytes = ReadFile(clip->file);
    return clip;
}

// Nothing is read here: `source` holds the path on disk and `file` the asset's name. The two
// differ on purpose, since the log tests expect the asset's name and reject the disk path.
std::shared_ptr<AudioClipAsset> Streamed(const std::filesystem::path& file, const char* path = "Audios/bgm") {
    auto clip = std::make_shared<AudioClipAsset>();
    clip->path = path;
    clip->file = std::string(path) + ".wav";
    clip->streamed = true;
    clip->source = file.string();
    return clip;
}

std::filesystem::path AssetFile(const char* name) {
    return std::filesystem::path(LUDO_SOURCE_ASSETS_DIR) / "Audios" / (std::string(name) + ".wav");
}

// A second of a loud 440 Hz tone, 16-bit mono at 22,050 Hz.
std::string ToneWave() {
    // Two bytes a sample give 44,100 bytes of sound for the one second.
    const uint32_t rate = 22050, bytes = rate * 2;
    std::string out;
    // Writes the lowest n bytes of v, low byte first as WAV requires, so that put(16, 4) appends
    // 10 00 00 00 in hex.
    auto put = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    put(36 + bytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    // Format 1 is plain PCM; the next field is the channel count.
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    // Bytes per second, followed by bytes per sample frame and bits per sample. With one channel
    // of 16 bits these are 44,100, 2 and 16, and they have to agree with each other.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(bytes, 4);
    for (uint32_t i = 0; i < rate; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(20000 * std::sin(2 * 3.14159265 * 440 * i / rate))), 2);
    return out;
}

// The dummy driver mixes in real time without a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver that the environment already names; the device tests pass 1
        // to force theirs.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = SdlAudio::Open();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use audio,
        // bgm and click without checking them.
        ASSERT_TRUE(audio);
        bgm = Clip("bgm");
        click = Clip("click");
        ASSERT_TRUE(audio->Decode(*bgm));
        ASSERT_TRUE(audio->Decode(*click));
    }
    std::unique_ptr<SdlAudio> audio;
    std::shared_ptr<AudioClipAsset> bgm, click;
};

TEST_F(SdlAudioTest, DecodesEverySynthesizedClip) {
    for (const char* name : {"click", "gold", "right", "eat", "pieceMove", "dice", "six", "win"}) {
        auto clip = Clip(name);
        ASSERT_FALSE(clip->bytes.empty()) << name << " was not synthesized";
        EXPECT_TRUE(audio->Decode(*clip)) << name;
        EXPECT_TRUE(clip->bytes.empty()) << name << ": the file is let go once decoded, not kept beside it";
        EXPECT_GT(clip->seconds, 0.05f) << name;
        EXPECT_LT(clip->seconds, 10.f) << name;
    }
    // Long enough that a twenty-minute match does not hear it circle every few seconds.
    EXPECT_GT(bgm->seconds, 30.f);
    EXPECT_LT(bgm->seconds, 90.f);
}

TEST_F(SdlAudioTest, RefusesWhatIsNotASoundNamingIt) {
    // In order: no bytes, a cut-off tag, zeros without any header, and a RIFF header with no
    // chunks after it.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'R', 'I', 'F', 'F'}, std::vector<uint8_t>(1000, 0), {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E'}};
    for (const auto& bytes : bad) {
        engine::LogCapture log;
        AudioClipAsset clip;
        clip.path = "Audios/broken";
        clip.bytes = bytes;
        EXPECT_FALSE(audio->Decode(clip));
        EXPECT_FALSE(clip.decoded);
        // Empty input must be refused as well, but whether that is logged is left open here.
        if (!bytes.empty()) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].text.find("Audios/broken"), std::string::npos);
        }
    }
}

TEST_F(SdlAudioTest, PlayReplacesOneShotsAddUpAndStopEndsAll) {
    const int s = audio->CreateSource();
    audio->Play(s, bgm, true, 1);
    audio->Play(s, bgm, true, 1);
    EXPECT_EQ(audio->SoundingChannels(s), 1) << "Play replaces what the source played";
    audio->PlayOneShot(s, click, 1);
    // The counts depend on sounds not ending by themselves before they are read. The music clip
    // lasts over 30 seconds, so it also serves as an effect here.
    audio->PlayOneShot(s, bgm, 0.5f);
    EXPECT_EQ(audio->SoundingChannels(s), 3) << "one-shots sound over it and over each other";
    audio->Stop(s);
    EXPECT_EQ(audio->SoundingChannels(s), 0);
    EXPECT_FALSE(audio->IsPlaying(s));
}

TEST_F(SdlAudioTest, PauseAndResumeKeepTheSoundAndTouchOnlyTheirSource) {
    const int music = audio->CreateSource(), sfx = audio->CreateSource();
    audio->Play(music, bgm, true, 1);
    audio->Play(sfx, bgm, true, 1);
    // Both sources play the same clip, so a pause that went by clip instead of by source would
    // silence the second one too.
    audio->Pause(music);
    EXPECT_TRUE(audio->IsPaused(music));
    EXPECT_FALSE(audio->IsPlaying(music));
    EXPECT_TRUE(audio->IsPlaying(sfx));
    audio->Resume(music);
    EXPECT_TRUE(audio->IsPlaying(music));
    EXPECT_FALSE(audio->IsPaused(music));
    audio->Stop(sfx);
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->DestroySource(music);
    EXPECT_FALSE(audio->IsPlaying(music)) << "a destroyed source falls silent";
}

TEST_F(SdlAudioTest, ManyEffectsAtOnceTakeMoreChannels) {
    const int s = audio->CreateSource();
    for (int i = 0; i < 40; ++i) audio->PlayOneShot(s, bgm, 0.1f);
    EXPECT_EQ(audio->SoundingChannels(s), 40);
    // This brings the requests to 80 on one source, past the limit on channels.
    for (int i = 0; i < 40; ++i) audio->PlayOneShot(s, bgm, 0.1f);
    EXPECT_EQ(audio->SoundingChannels(s), SdlAudio::MaxChannels) << "capped, and nothing breaks past the cap";
}

TEST_F(SdlAudioTest, UnknownSourcesAndUndecodedClipsAreIgnored) {
    auto raw = std::make_shared<AudioClipAsset>();  // never decoded
    const int s = audio->CreateSource();
    audio->Play(s, raw, false, 1);
    audio->Play(s, nullptr, false, 1);
    // Source 999 was not created by this test. Play, SetVolume and Stop must all pass over an
    // unknown id.
    audio->Play(999, bgm, false, 1);
    audio->SetVolume(999, 1);
    audio->Stop(999);
    EXPECT_EQ(audio->SoundingChannels(s), 0);
}

// The mixer reads a clip on its own thread: the back end keeps the clip alive while it sounds.
TEST_F(SdlAudioTest, AClipDroppedByItsOwnerWhilePlayingStaysValid) {
    const int s = audio->CreateSource();
    // The move and the reset together leave the fixture without a reference, whether or not Play
    // takes the pointer over. From here on the back end's own reference has to keep the samples
    // alive.
    audio->Play(s, std::move(bgm), true, 1);
    bgm.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the mixer thread run over it
    EXPECT_TRUE(audio->IsPlaying(s));
    audio->Stop(s);
}

TEST_F(SdlAudioTest, StreamedMusicIsCheckedNotReadAndPlaysPausesAndStopsOnTheMusicStream) {
    auto music = Streamed(AssetFile("bgm"));
    ASSERT_TRUE(audio->Decode(*music));
    EXPECT_TRUE(music->bytes.empty());
    EXPECT_FALSE(music->decoded) << "nothing of it is kept decoded";
    EXPECT_NEAR(music->seconds, bgm->seconds, 0.01f) << "the same length as the decoded clip";

    const int s = audio->CreateSource();
    audio->Play(s, music, true, 0.5f);
    EXPECT_TRUE(audio->Streams(s));
    EXPECT_TRUE(audio->IsPlaying(s));
    EXPECT_EQ(audio->SoundingChannels(s), 1);
    // An argument of -1 asks for the volume without setting it. The source's 0.5 has to arrive as
    // 64 of the mixer's 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio->SetVolume(s, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    audio->Pause(s);
    EXPECT_TRUE(audio->IsPaused(s));
    EXPECT_FALSE(audio->IsPlaying(s));
    audio->Resume(s);
    EXPECT_TRUE(audio->IsPlaying(s));
    audio->Pause(s);
    // The music is paused at this point, so a Play that merely swapped the music and kept the
    // paused state would fail the next check.
    audio->Play(s, music, true, 1);
    EXPECT_TRUE(audio->IsPlaying(s)) << "playing again starts it afresh, not paused";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    audio->Stop(s);
    EXPECT_FALSE(audio->Streams(s));
    EXPECT_FALSE(audio->IsPlaying(s));
    // Asked of the mixer directly, so that the back end's own records cannot hide a stream that is
    // still running.
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlAudioTest, MusicGoesWithItsSourceAndEffectsSoundOverIt) {
    auto music = Streamed(AssetFile("bgm"));
    ASSERT_TRUE(audio->Decode(*music));
    const int a = audio->CreateSource(), b = audio->CreateSource();
    audio->Play(a, music, true, 1);
    // The same sound is used twice in two forms: `music` runs on the stream and `bgm` on a
    // channel, which makes two sounding at once.
    audio->PlayOneShot(a, bgm, 1);
    EXPECT_EQ(audio->SoundingChannels(a), 2);
    audio->Play(a, bgm, true, 1);  // the decoded clip replaces the stream
    EXPECT_FALSE(audio->Streams(a));
    EXPECT_EQ(audio->SoundingChannels(a), 2) << "the decoded clip and the effect";
    audio->Play(a, music, true, 1);  // and the stream replaces the decoded clip
    EXPECT_TRUE(audio->Streams(a));

    // The mixer has one stream: the last source to start one has it.
    audio->Play(b, music, false, 1);
    EXPECT_FALSE(audio->Streams(a));
    EXPECT_TRUE(audio->Streams(b));
    // Source a has lost the stream to b by now. If these calls did not check who holds it, the
    // pause or stop would silence b and the volume of 0 would mute it.
    audio->Pause(a);
    audio->SetVolume(a, 0);
    audio->Stop(a);
    EXPECT_TRUE(audio->IsPlaying(b)) << "the other source's calls leave the stream alone";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio->DestroySource(b);
    EXPECT_FALSE(Mix_PlayingMusic()) << "a destroyed source falls silent";
}

TEST_F(SdlAudioTest, AStreamedClipAsAnEffectIsRefusedWithOneWarning) {
    auto music = Streamed(AssetFile("bgm"));
    ASSERT_TRUE(audio->Decode(*music));
    const int s = audio->CreateSource();
    engine::LogCapture log;
    audio->PlayOneShot(s, music, 1);
    // The second try is refused like the first but must not add a second log line.
    audio->PlayOneShot(s, music, 1);
    EXPECT_EQ(audio->SoundingChannels(s), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Audios/bgm.wav"), std::string::npos);
}

// The file is read again each time the music starts: one gone or spoilt since it loaded falls silent.
TEST_F(SdlAudioTest, AMusicFileThatCannotBeReadGivesOneLineAndSilence) {
    testing_support::TempDir dir;
    const std::string tone = ToneWave();
    struct Case {
        const char* name;
        // Left empty, the file is not written at all, which makes the "missing" case.
        std::string atLoad;                                       // the file when it is checked
        std::function<void(const std::filesystem::path&)> after;  // what happens to it before it plays
        // Tells whether Decode accepts the file. Where it does, the one log line must come from
        // Play; where it does not, from Decode, and Play is left out.
        bool loads;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"removed", tone, [](const std::filesystem::path& f) { std::filesystem::remove(f); }, true,
         "the file cannot be opened"},
        {"overwritten", tone,
         [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary) << "no longer a sound"; }, true,
         "Cannot play music Audios/bgm.wav"},
        {"not a sound", "no sound at all", nullptr, false, "Cannot stream sound Audios/bgm.wav"},
        {"missing", "", nullptr, false, "Cannot stream sound Audios/bgm.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Path() / (std::string(c.name) + ".wav");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before Decode looks at it.
        if (!c.atLoad.empty()) std::ofstream(file, std::ios::binary) << c.atLoad;
        auto music = Streamed(file);
        // Capturing starts ahead of Decode so that the single line expected below counts loading
        // and playing together.
        engine::LogCapture log;
        EXPECT_EQ(audio->Decode(*music), c.loads);
        if (c.after) c.after(file);
        const int s = audio->CreateSource();
        if (c.loads) audio->Play(s, music, true, 1);
        EXPECT_FALSE(audio->IsPlaying(s));
        EXPECT_FALSE(Mix_PlayingMusic());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].text.find(dir.Path().string()), std::string::npos) << "names the asset, not the disk";
        // The back end goes on playing what it can.
        audio->PlayOneShot(s, bgm, 1);
        EXPECT_EQ(audio->SoundingChannels(s), 1);
        // Ends the effect just started, so the next case begins without it.
        audio->DestroySource(s);
    }
}

TEST(SdlAudioDeviceTest, NoDeviceMeansNoBackEndAndOneWarning) {
    // The final 1 replaces any driver set before, so that opening is bound to fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    EXPECT_FALSE(SdlAudio::Open());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("runs silent"), std::string::npos);
}

// The disk driver writes what was mixed: the effect really reaches the output.
TEST(SdlAudioDeviceTest, AnEffectIsMixedIntoTheOutput) {
    testing_support::TempDir dir;
    const auto out = dir.Path() / "mixed.raw";
    // Both variables must be set before Open, because SDL reads them while it starts the audio
    // device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    auto gold = Clip("gold");
    ASSERT_TRUE(audio->Decode(*gold));
    const int s = audio->CreateSource();
    audio->PlayOneShot(s, gold, 1);
    const bool heard = Heard(out);
    // The result is already kept in `heard`, so the back end can be destroyed before it is judged
    // and before the temporary folder goes.
    audio.reset();
    EXPECT_TRUE(heard);
}

TEST(SdlAudioDeviceTest, StreamedMusicIsMixedIntoTheOutput) {
    testing_support::TempDir dir;
    const auto out = dir.Path() / "mixed.raw", tone = dir.Path() / "tone.wav";
    std::ofstream(tone, std::ios::binary) << ToneWave();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    auto music = Streamed(tone);
    ASSERT_TRUE(audio->Decode(*music));
    const int s = audio->CreateSource();
    // The tone lasts one second and Heard may wait two, so it is looped.
    audio->Play(s, music, true, 1);
    const bool heard = Heard(out);
    audio.reset();
    EXPECT_TRUE(heard);
}

}  // namespace
