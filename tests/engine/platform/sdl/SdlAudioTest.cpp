#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "support/TestEngine.hpp"

using engine::AudioClipAsset;
using engine::SdlAudio;

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<AudioClipAsset> Clip(const char* name) {
    auto clip = std::make_shared<AudioClipAsset>();
    clip->path = std::string("Audios/") + name;
    clip->file = std::string(LUDO_SOURCE_ASSETS_DIR) + "/Audios/" + name + ".wav";
    clip->bytes = ReadFile(clip->file);
    return clip;
}

// The dummy driver mixes in real time without a sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = SdlAudio::Open();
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
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'R', 'I', 'F', 'F'}, std::vector<uint8_t>(1000, 0), {'R', 'I', 'F', 'F', 9, 9, 9, 9, 'W', 'A', 'V', 'E'}};
    for (const auto& bytes : bad) {
        engine::LogCapture log;
        AudioClipAsset clip;
        clip.path = "Audios/broken";
        clip.bytes = bytes;
        EXPECT_FALSE(audio->Decode(clip));
        EXPECT_FALSE(clip.decoded);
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
    for (int i = 0; i < 40; ++i) audio->PlayOneShot(s, bgm, 0.1f);
    EXPECT_EQ(audio->SoundingChannels(s), SdlAudio::MaxChannels) << "capped, and nothing breaks past the cap";
}

TEST_F(SdlAudioTest, UnknownSourcesAndUndecodedClipsAreIgnored) {
    auto raw = std::make_shared<AudioClipAsset>();  // never decoded
    const int s = audio->CreateSource();
    audio->Play(s, raw, false, 1);
    audio->Play(s, nullptr, false, 1);
    audio->Play(999, bgm, false, 1);
    audio->SetVolume(999, 1);
    audio->Stop(999);
    EXPECT_EQ(audio->SoundingChannels(s), 0);
}

// The mixer reads a clip on its own thread: the back end keeps the clip alive while it sounds.
TEST_F(SdlAudioTest, AClipDroppedByItsOwnerWhilePlayingStaysValid) {
    const int s = audio->CreateSource();
    audio->Play(s, std::move(bgm), true, 1);
    bgm.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the mixer thread run over it
    EXPECT_TRUE(audio->IsPlaying(s));
    audio->Stop(s);
}

TEST(SdlAudioDeviceTest, NoDeviceMeansNoBackEndAndOneWarning) {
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
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    auto gold = Clip("gold");
    ASSERT_TRUE(audio->Decode(*gold));
    const int s = audio->CreateSource();
    audio->PlayOneShot(s, gold, 1);
    bool heard = false;
    for (int i = 0; i < 40 && !heard; ++i) {  // a real audio thread, up to two seconds
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto bytes = ReadFile(out);
        for (size_t k = 0; k + 1 < bytes.size() && !heard; k += 2)
            heard = std::abs(static_cast<int16_t>(bytes[k] | (bytes[k + 1] << 8))) > 1000;
    }
    audio.reset();
    EXPECT_TRUE(heard);
}

}  // namespace
