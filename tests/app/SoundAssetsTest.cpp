/*
 * Checks the game's sound files as bytes, without an audio library. ReadFile loads a clip whole,
 * and Le16 and Le32 pick numbers out of its WAV header and samples. The tests cover the format and
 * loudness of each clip, whether the synthesizer reproduces the files exactly, and the join where
 * the music repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TestEngine.hpp"

namespace {

const char* const Names[] = {"bgm", "click", "gold", "right", "eat", "pieceMove", "dice", "six", "win"};

// A file that can't be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top byte is cast first because it would otherwise be shifted as an int, where a value of 128
// or more runs into the sign bit. The bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(SoundAssetsTest, EachClipIsA16BitPcmWavWithSound) {
    for (const char* name : Names) {
        const auto b =
            ReadFile(std::filesystem::path(LUDO_SOURCE_ASSETS_DIR) / "Audios" / (std::string(name) + ".wav"));
        // Has to be an ASSERT: the reads below use fixed offsets in the 44-byte header and check
        // no bounds.
        ASSERT_GE(b.size(), 44u) << name << " is missing: the build synthesizes it";
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
        EXPECT_EQ(Le16(b, 20), 1) << name << ": PCM";
        EXPECT_EQ(Le16(b, 34), 16) << name << ": 16-bit";
        const uint32_t rate = Le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << name;
        EXPECT_EQ(Le32(b, 40) + 44, b.size()) << name << ": data length matches the file";
        int peak = 0;
        // The cast to int16_t restores the sign, so the bytes FF FF count as -1 and not 65535.
        for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(Le16(b, i))));
        EXPECT_GT(peak, 3000) << name << " is audible";
        EXPECT_LT(peak, 32000) << name << " is not clipped";
    }
}

// Two runs of the synthesizer write the same bytes as the build did: nothing depends on time or chance.
TEST(SoundAssetsTest, TheSynthesizerIsDeterministic) {
    testing_support::TempDir dir;
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string command = std::string("\"") + LUDO_SYNTH + "\" \"" + dir.Path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : Names) {
        const std::string file = std::string(name) + ".wav";
        EXPECT_EQ(ReadFile(dir.Path() / file),
                  ReadFile(std::filesystem::path(LUDO_SOURCE_ASSETS_DIR) / "Audios" / file))
            << name;
    }
    EXPECT_NE(std::system((std::string("\"") + LUDO_SYNTH + "\" 2>/dev/null").c_str()), 0) << "no folder given";
}

// The music loops without a seam: its end leads into its start.
TEST(SoundAssetsTest, TheMusicLoopsSeamlessly) {
    const auto b = ReadFile(std::filesystem::path(LUDO_SOURCE_ASSETS_DIR) / "Audios" / "bgm.wav");
    ASSERT_GT(b.size(), 48u);
    const int first = static_cast<int16_t>(Le16(b, 44)), last = static_cast<int16_t>(Le16(b, b.size() - 2));
    const int beforeLast = static_cast<int16_t>(Le16(b, b.size() - 4));
    // The jump from the last sample to the first may be twice the clip's final step, plus 200 for
    // quiet endings. If the clip ends with 900 and 1000, the first sample must be less than 400
    // away from 1000.
    EXPECT_LT(std::abs(first - last), 2 * std::abs(last - beforeLast) + 200);
}

}  // namespace
