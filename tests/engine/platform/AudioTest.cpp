#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Audio.hpp"
#include "support/TestEngine.hpp"

using engine::AudioClipAsset;
using engine::NullAudio;

namespace {

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Chunk(const char* id, const std::string& body, uint32_t claimedSize = UINT32_MAX) {
    std::string out(id, 4);
    Put32(out, claimedSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimedSize);
    out += body;
    if (body.size() & 1) out.push_back('\0');
    return out;
}

// 16-bit mono at `rate`: byte rate 2 * rate.
std::string Format(uint32_t rate) {
    std::string f;
    f += std::string("\x01\x00\x01\x00", 4);  // PCM, one channel
    Put32(f, rate);
    Put32(f, rate * 2);
    f += std::string("\x02\x00\x10\x00", 4);  // block align 2, 16 bits
    return f;
}

std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

TEST(NullAudioTest, AStreamedClipsLengthComesFromItsFileHeadersAlone) {
    testing_support::TempDir dir;
    const std::string second(16000, '\x11');  // half a second at 16,000 Hz
    struct Case {
        const char* name;
        std::string file;  // empty: no file at all
        bool accepted;
        float seconds;
    };
    const std::vector<Case> cases = {
        {"plain", Riff(Chunk("fmt ", Format(16000)) + Chunk("data", second)), true, 0.5f},
        // A long note before the samples is skipped, not read.
        {"note before the samples",
         Riff(Chunk("fmt ", Format(16000)) + Chunk("LIST", std::string(200000, 'n')) + Chunk("data", second)), true,
         0.5f},
        {"cut short: plays what it holds", Riff(Chunk("fmt ", Format(16000)) + Chunk("data", second, 64000)), true,
         0.5f},
        {"no samples", Riff(Chunk("fmt ", Format(16000))), false, 0},
        {"no format", Riff(Chunk("data", second)), false, 0},
        {"format of no rate", Riff(Chunk("fmt ", Format(0)) + Chunk("data", second)), false, 0},
        {"not a wave file", "this is not a RIFF file at all", false, 0},
        {"empty", std::string(), false, 0},
        {"missing", std::string(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipAsset clip;
        clip.path = "Audios/music";
        clip.streamed = true;
        clip.source = (dir.Path() / (std::string(c.name) + ".wav")).string();
        if (std::string(c.name) != "missing") std::ofstream(clip.source, std::ios::binary) << c.file;
        NullAudio audio;
        EXPECT_EQ(audio.Decode(clip), c.accepted);
        if (c.accepted) {
            EXPECT_FLOAT_EQ(clip.seconds, c.seconds);
        }
        EXPECT_TRUE(clip.bytes.empty()) << "a streamed clip's samples are never read in";
    }
}

}  // namespace
