/*
 * Checks that an audio source sends its operations to the back end on one channel, and that this
 * channel is taken and given back at the right time. The fixture installs a recording back end
 * before it adds the source, so the channel the source takes shows up in `created`. The tests then
 * read the recorded `calls` and `destroyed`. The engine owns the back end; the fixture only keeps
 * a raw pointer to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Audio.hpp"
#include "engine/parts/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "support/TestEngine.hpp"

using namespace engine;
using testing_support::TestEngine;

namespace {

// NullAudio that also records the channels it hands out and takes back.
class ChannelAudio : public NullAudio {
public:
    int CreateSource() override {
        const int id = NullAudio::CreateSource();
        created.push_back(id);
        return id;
    }
    // Not passed on to NullAudio; a channel released twice would appear here twice.
    void DestroySource(int id) override { destroyed.push_back(id); }
    std::vector<int> created, destroyed;
};

std::shared_ptr<AudioClipAsset> Clip(const std::string& path, float seconds) {
    auto c = std::make_shared<AudioClipAsset>();
    c->path = path;
    c->seconds = seconds;
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto a = std::make_unique<ChannelAudio>();
        // Taken before the move, which leaves `a` null.
        audio = a.get();
        engine->SetAudio(std::move(a));
        node = engine->CurrentScene().CreateRoot("sfxCom");
        source = node->AddComponent<AudioSource>();
    }
    // The space is added even when a call has no clip, hence entries such as "pause ".
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls) out.push_back(c.op + " " + c.clip);
        return out;
    }

    TestEngine engine;
    ChannelAudio* audio = nullptr;
    Node* node = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OperationsReachTheBackEndOnTheSourcesOwnChannel) {
    ASSERT_EQ(audio->created.size(), 1u);
    const int id = audio->created[0];
    source->clip = Clip("Audios/bgm", 3);
    source->loop = true;

    source->Play();
    source->PlayOneShot(Clip("Audios/click", 0.2f));
    source->Pause();
    source->UnPause();
    source->SetVolume(0.25f);
    source->SetLoop(false);
    source->Stop();

    // Exactly seven calls: assigning `clip` and `loop` before Play sends nothing by itself.
    EXPECT_EQ(Ops(), (std::vector<std::string>{"play Audios/bgm", "oneshot Audios/click", "pause ", "resume ",
                                               "volume ", "loop ", "stop "}));
    for (const auto& c : audio->calls) EXPECT_EQ(c.source, id) << c.op;
    EXPECT_EQ(audio->calls[0].value, 1) << "looping";
    // The one-shot ran before SetVolume(0.25f), so it still has the starting volume of 1.
    EXPECT_EQ(audio->calls[1].value, 1) << "one-shot at the source's volume";
    EXPECT_EQ(audio->calls[4].value, 0.25f);
    EXPECT_EQ(source->volume, 0.25f);
    EXPECT_FALSE(source->loop);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(audio->calls.empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthPausesAndStops) {
    source->clip = Clip("Audios/right", 0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    engine.Run(0.3);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Only 0.2 s of the clip are left here, so a second of counted pause would end it.
    engine.Run(1.0);  // paused time does not count
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    engine.Run(0.3);
    EXPECT_FALSE(source->IsPlaying()) << "0.6 s of a 0.5 s clip have played";

    source->loop = true;
    source->Play();
    engine.Run(2.0);
    EXPECT_TRUE(source->IsPlaying()) << "a looping clip plays until stopped";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TheChannelIsReleasedWhenTheNodeIsFreed) {
    const int id = audio->created.at(0);
    Node::Destroy(node, true);
    EXPECT_TRUE(audio->destroyed.empty()) << "released at the end of the frame, not before";
    // A zero-length tick reaches the end of the frame without moving time on.
    engine->Tick(0);
    EXPECT_EQ(audio->destroyed, (std::vector<int>{id}));
}

TEST_F(AudioSourceTest, AReplacedBackEndGivesTheSourceANewChannel) {
    auto fresh = std::make_unique<ChannelAudio>();
    ChannelAudio* second = fresh.get();
    // `audio` dangles after this call, so the rest of the test reads only `second`.
    engine->SetAudio(std::move(fresh));  // the old back end and its channels are gone
    source->clip = Clip("Audios/eat", 1);
    source->Play();
    // Holds whether the channel is made at the swap or at the first Play.
    ASSERT_EQ(second->created.size(), 1u);
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(second->calls[0].source, second->created[0]);

    Node::Destroy(node, true);
    engine->Tick(0);
    EXPECT_EQ(second->destroyed, second->created);
}

}  // namespace
