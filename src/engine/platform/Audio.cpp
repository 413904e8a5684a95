#include "engine/platform/Audio.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace engine {

namespace {
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

struct Mp3Frame {
    int bitrate = 0;     // bits per second
    int sampleRate = 0;  // samples per second
    int samples = 0;     // per frame
    int sideInfo = 0;    // bytes after the header, before the frame's data (or the encoder's tag)
    size_t length = 0;   // bytes, header included
};

// A layer III frame header at p (four bytes), or nothing.
std::optional<Mp3Frame> ReadMp3Frame(const uint8_t* p) {
    static constexpr int Rates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int Rates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int SampleRates[] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 1: layer III
    const int rateIndex = p[2] >> 4, srIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return std::nullopt;
    const bool mpeg1 = version == 3;
    const bool mono = (p[3] >> 6) == 3;
    Mp3Frame f;
    f.bitrate = (mpeg1 ? Rates1 : Rates2)[rateIndex] * 1000;
    f.sampleRate = SampleRates[srIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    f.samples = mpeg1 ? 1152 : 576;
    f.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    f.length = static_cast<size_t>(f.samples / 8 * f.bitrate / f.sampleRate + ((p[2] >> 1) & 1));
    return f;
}
}  // namespace

bool NullAudio::ReadWaveLength(AudioClipAsset& clip) {
    const auto& b = clip.bytes;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0, dataSize = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = Le32(b.data() + pos + 4);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && pos + 8 + 16 <= b.size()) {
            byteRate = Le32(b.data() + pos + 8 + 8);
            (void)Le16;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            dataSize = size;
        }
        if (size > b.size()) break;
        pos += 8 + size + (size & 1);
    }
    if (byteRate == 0) return false;
    clip.seconds = static_cast<float>(dataSize) / static_cast<float>(byteRate);
    return true;
}

bool NullAudio::ReadStreamedWaveLength(AudioClipAsset& clip) {
    std::ifstream in(clip.source, std::ios::binary);
    uint8_t head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
    uint32_t byteRate = 0;
    uint64_t dataSize = 0;
    bool hasData = false;
    // Chunk headers only: the samples are skipped by seeking.
    for (uint64_t pos = 12; pos + 8 <= fileSize && !hasData;) {
        uint8_t chunk[8 + 16];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return false;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (!in.read(reinterpret_cast<char*>(chunk + 8), 16)) return false;
            byteRate = Le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            hasData = true;
            dataSize = std::min<uint64_t>(size, fileSize - pos - 8);  // a cut file plays what it holds
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
    if (byteRate == 0 || !hasData) return false;
    clip.seconds = static_cast<float>(static_cast<double>(dataSize) / byteRate);
    return true;
}

namespace {
// The length of an MP3 file of `fileSize` bytes from its first `b.size()` bytes (enough for its tag and two frames).
bool Mp3Seconds(const std::vector<uint8_t>& b, uint64_t fileSize, float& seconds) {
    size_t pos = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {  // a tag before the frames: skipped whole
        pos = 10 + ((size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) | ((b[8] & 0x7F) << 7) | (b[9] & 0x7F));
        if (b[5] & 0x10) pos += 10;
    }
    if (pos + 4 > b.size()) return false;
    const auto first = ReadMp3Frame(b.data() + pos);
    if (!first) return false;
    // A second frame where the first one ends, unless the file holds only one: a stray sync word is no file.
    const size_t next = pos + first->length;
    if (next + 4 <= b.size() && !ReadMp3Frame(b.data() + next)) return false;
    const size_t tag = pos + 4 + static_cast<size_t>(first->sideInfo);
    if (tag + 12 <= b.size() &&
        (std::memcmp(b.data() + tag, "Xing", 4) == 0 || std::memcmp(b.data() + tag, "Info", 4) == 0) &&
        (Be32(b.data() + tag + 4) & 1)) {
        const double frames = Be32(b.data() + tag + 8);
        seconds = static_cast<float>(frames * first->samples / first->sampleRate);
        return true;
    }
    seconds = static_cast<float>(static_cast<double>(fileSize - pos) * 8 / first->bitrate);
    return true;
}
}  // namespace

bool NullAudio::ReadMp3Length(AudioClipAsset& clip) {
    return Mp3Seconds(clip.bytes, clip.bytes.size(), clip.seconds);
}

bool NullAudio::ReadStreamedMp3Length(AudioClipAsset& clip) {
    std::ifstream in(clip.source, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
    // The head only: a tag before the frames is short, and two frames and the encoder's tag fit in 4 KB.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(fileSize, 10)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return false;
    size_t want = 4096;
    if (head.size() == 10 && std::memcmp(head.data(), "ID3", 3) == 0)
        want += 20 + ((size_t(head[6] & 0x7F) << 21) | (size_t(head[7] & 0x7F) << 14) | ((head[8] & 0x7F) << 7) |
                      (head[9] & 0x7F));
    head.resize(static_cast<size_t>(std::min<uint64_t>(fileSize, want)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) return false;
    return Mp3Seconds(head, fileSize, clip.seconds);
}

// Accepts a RIFF/WAVE or MP3 file and reads its length; the null back end plays nothing.
bool NullAudio::Decode(AudioClipAsset& clip) {
    if (clip.streamed) return ReadStreamedWaveLength(clip) || ReadStreamedMp3Length(clip);
    if (!ReadWaveLength(clip) && !ReadMp3Length(clip)) return false;
    std::vector<uint8_t>().swap(clip.bytes);  // nothing plays it: its length is all that is needed
    return true;
}

size_t NullAudio::Count(const std::string& op, const std::string& clip) const {
    size_t n = 0;
    for (auto& c : calls) n += c.op == op && (clip.empty() || c.clip == clip);
    return n;
}

}  // namespace engine
