#pragma once
// Small geometry and colour helpers shared by the SDL renderer's files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/platform/DrawShared.hpp"
#include "engine/platform/Render.hpp"

namespace engine::sdldraw {

using draw::DrawColor;
using draw::IsGrey;
using draw::ScaleX;
using draw::ScaleY;
using draw::ToByte;

inline float Det(const Affine& m) {
    return m.a * m.d - m.b * m.c;
}

// The screen's usual orientation: no rotation, no mirror (y flips between canvas and pixels).
inline bool Upright(const Affine& m) {
    return std::fabs(m.b) <= 1e-4f * std::fabs(m.a) && std::fabs(m.c) <= 1e-4f * std::fabs(m.d) && m.a > 0 && m.d < 0;
}


inline uint32_t Argb(Color c) {
    return uint32_t(ToByte(c.a)) << 24 | uint32_t(ToByte(c.r)) << 16 | uint32_t(ToByte(c.g)) << 8 | ToByte(c.b);
}

constexpr Color NoTint{1, 1, 1, 1};

// A hash of quantised values: what a run of items or one item looks like. Taken over every static run each
// frame, so it mixes a whole word at a time (a multiply and a shift) rather than byte by byte.
class Signature {
public:
    void Add(uint64_t v) {
        hash_ = (hash_ ^ v) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    }
    // Rounded to the nearest step in line (a library call per value was a share of every frame); values out of
    // range all hash alike.
    void Add(float v, float step) {
        const double q = static_cast<double>(v) / step;
        Add(std::fabs(q) < 9e18 ? static_cast<uint64_t>(static_cast<int64_t>(q < 0 ? q - 0.5 : q + 0.5))
                                : 0x7FF0000000000000ull);
    }
    void Add(const std::string& s) {
        Add(static_cast<uint64_t>(s.size()));
        for (unsigned char c : s) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
    }
    void AddBits(float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        Add(u);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace engine::sdldraw
