#include "engine/platform/Audio.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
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

// Accepts a RIFF/WAVE file and reads its length; the null back end plays nothing.
bool NullAudio::Decode(AudioClipAsset& clip) {
    if (clip.streamed) return ReadStreamedWaveLength(clip);
    if (!ReadWaveLength(clip)) return false;
    std::vector<uint8_t>().swap(clip.bytes);  // nothing plays it: its length is all that is needed
    return true;
}

size_t NullAudio::Count(const std::string& op, const std::string& clip) const {
    size_t n = 0;
    for (auto& c : calls) n += c.op == op && (clip.empty() || c.clip == clip);
    return n;
}

}  // namespace engine
