#include "engine/platform/Audio.hpp"

#include <cstring>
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

// Accepts a RIFF/WAVE file and reads its length; the null back end plays nothing.
bool NullAudio::Decode(AudioClipAsset& clip) {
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
