/*
 * Checks how NullAudio finds the length of a clip without playing it, for WAV and MP3 data. Small
 * helpers build the files byte by byte, so a case can spoil exactly one part of a header. Streamed
 * clips go through Decode, which reads from the file named in `source` and must leave `bytes`
 * empty. ReadMp3Length works on bytes already in memory and must leave them as they are.
 */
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

// Lowest byte first, as RIFF files store numbers: 16000 is 0x3E80 and becomes 80 3E 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// `claimedSize` lets a header lie about its body, and its default stands for the true size. An odd
// body is followed by a zero byte that the size does not count, because RIFF chunks start at even
// offsets.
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
    // The length is passed along because the literal contains zero bytes, where a plain C string
    // would end.
    f += std::string("\x01\x00\x01\x00", 4);  // PCM, one channel
    Put32(f, rate);
    Put32(f, rate * 2);
    f += std::string("\x02\x00\x10\x00", 4);  // block align 2, 16 bits
    return f;
}

std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size field counts the four letters of WAVE and the chunks, but not the eight bytes
    // before them.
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
    // The length is the size of the samples divided by the byte rate: 16000 / 32000 = 0.5 s. In
    // the file that is cut short the header claims 64000 bytes, which would be 2 s, but only the
    // 16000 bytes that are there may count.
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
        // "empty" and "missing" have the same content, so the name decides whether a file of no
        // bytes is made or none at all. The temporary stream closes at the end of the statement,
        // so the file is complete before Decode opens it.
        if (std::string(c.name) != "missing") std::ofstream(clip.source, std::ios::binary) << c.file;
        NullAudio audio;
        EXPECT_EQ(audio.Decode(clip), c.accepted);
        if (c.accepted) {
            EXPECT_FLOAT_EQ(clip.seconds, c.seconds);
        }
        EXPECT_TRUE(clip.bytes.empty()) << "a streamed clip's samples are never read in";
    }
}

// One layer III frame of silence after the header `head` (four bytes), `length` bytes in all; `tag` (the encoder's
// "Info"/"Xing" with a frame count) goes where the encoder writes it, after the side information.
std::string Mp3Frame(const char* head, size_t length, size_t sideInfo = 9, const char* tag = nullptr,
                     uint32_t frames = 0) {
    std::string f(head, 4);
    f.resize(length, '\0');
    if (tag) {
        // The tag starts after the four header bytes and the side information, which takes 9 bytes
        // in an MPEG-2 mono frame.
        std::string t(tag, 4);
        for (uint32_t v : {1u, frames})  // flags (frame count present), then the count, big-endian
            for (int i = 3; i >= 0; --i) t.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        // Overwrites as many bytes as it inserts, so the frame keeps its length and the next
        // header stays where a reader expects it.
        f.replace(4 + sideInfo, t.size(), t);
    }
    return f;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(NullAudioTest, AnMp3FilesLengthComesFromItsEncodersTagOrItsBitRate) {
    // MPEG-2 layer III, 40 kbit/s, 16,000 Hz, mono: frames of 180 bytes and 576 samples (the page's music).
    const char* low = "\xFF\xF3\x58\xC0";
    const std::string lowFrame = Mp3Frame(low, 180);
    // MPEG-1 layer III, 128 kbit/s, 44,100 Hz, stereo: frames of 417 bytes.
    const std::string cdFrame = Mp3Frame("\xFF\xFB\x90\x00", 417);
    // An ID3 header stores the size of its body with seven bits to a byte: the last byte, 0x14,
    // stands for the 20 bytes that follow.
    std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x14", 10) + std::string(20, 't');
    struct Case {
        const char* name;
        std::string file;
        bool accepted;
        float seconds;
    };
    // A tag's count goes before the real number of frames: 1000 * 576 / 16000 = 36 s, though the
    // file holds only four. Without a tag the size decides: 10 * 180 * 8 / 40000 = 0.36 s. A frame
    // followed by something other than a frame is refused, but one that ends with the file is
    // accepted. The ID3 tag past the end claims 127 * 128 + 127 = 16383 bytes, far more than the
    // file has.
    const std::vector<Case> cases = {
        {"frame count in an Info tag", Mp3Frame(low, 180, 9, "Info", 1000) + Repeat(lowFrame, 3), true, 36.0f},
        {"frame count in a Xing tag", Mp3Frame(low, 180, 9, "Xing", 250) + Repeat(lowFrame, 3), true, 9.0f},
        {"no tag: from the bit rate", Repeat(lowFrame, 10), true, 0.36f},
        {"after an ID3 tag", id3 + Repeat(lowFrame, 10), true, 0.36f},
        {"MPEG-1 stereo", Repeat(cdFrame, 5), true, 5 * 417 * 8 / 128000.0f},
        {"a single frame", lowFrame, true, 0.036f},
        {"a stray sync word", lowFrame + "not a frame", false, 0},
        {"layer II", Repeat(Mp3Frame("\xFF\xF5\x58\xC0", 180), 3), false, 0},
        {"bad bit rate", Repeat(Mp3Frame("\xFF\xF3\xF8\xC0", 180), 3), false, 0},
        {"an ID3 tag past the end", std::string("ID3\x04\x00\x00\x00\x00\x7F\x7F", 10) + lowFrame, false, 0},
        {"a WAV file", Riff(Chunk("fmt ", Format(16000)) + Chunk("data", "ab")), false, 0},
        {"empty", std::string(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipAsset clip;
        clip.bytes.assign(c.file.begin(), c.file.end());
        EXPECT_EQ(NullAudio::ReadMp3Length(clip), c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(clip.seconds, c.seconds, 1e-4);
            EXPECT_EQ(clip.bytes.size(), c.file.size()) << "the bytes stay for the back end";
        }
    }
}

TEST(NullAudioTest, AStreamedMp3ClipsLengthComesFromTheHeadOfItsFile) {
    testing_support::TempDir dir;
    const char* low = "\xFF\xF3\x58\xC0";  // 180-byte frames of 576 samples at 16,000 Hz
    // With seven bits to a byte, 08 00 means 8 * 128 = 1024, the length of the filler. The first
    // frame thus starts at byte 1034.
    const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x08\x00", 10) + std::string(1024, 't');
    struct Case {
        const char* name;
        std::string file;
        bool accepted;
        float seconds;
    };
    // Longer than the head the reader looks at: the bit rate's length needs the whole file's size.
    const std::vector<Case> cases = {
        {"bit rate", Repeat(Mp3Frame(low, 180), 100), true, 3.6f},
        {"encoder's tag after a long ID3 tag",
         id3 + Mp3Frame(low, 180, 9, "Info", 500) + Repeat(Mp3Frame(low, 180), 99), true, 18.0f},
        {"not a sound", std::string(8000, 'x'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipAsset clip;
        clip.path = "Audios/music";
        clip.streamed = true;
        clip.source = (dir.Path() / (std::string(c.name) + ".mp3")).string();
        std::ofstream(clip.source, std::ios::binary) << c.file;
        NullAudio audio;
        EXPECT_EQ(audio.Decode(clip), c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(clip.seconds, c.seconds, 1e-4);
        }
        // Holds for the refused file too: a failed attempt must not leave part of the file in the
        // clip.
        EXPECT_TRUE(clip.bytes.empty());
    }
}

}  // namespace
