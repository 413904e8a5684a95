#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/base/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

// Interpolation per value kind; exact at both ends (std::lerp), so a finished tween lands on its end value.
inline float Interpolate(float a, float b, float t) {
    return std::lerp(a, b, t);
}
inline Vec3 Interpolate(Vec3 a, Vec3 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}
inline Color Interpolate(Color a, Color b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t), std::lerp(a.a, b.a, t)};
}
// Counters: interpolated in double (a float cannot hold every int32), rounded halves away from zero, and
// clamped because a back curve overshoots past the ends.
inline int32_t Interpolate(int32_t a, int32_t b, float t) {
    const double v = std::round(std::lerp(static_cast<double>(a), static_cast<double>(b), static_cast<double>(t)));
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// A tween of one value reached through a getter and a setter.
template <class V>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {
        if (!get_ || !set_) MarkTargetMissing();
    }
    V From() const { return from_; }
    V To() const { return to_; }

protected:
    void Capture() override { from_ = get_(); }
    void Apply(float eased) override { set_(Interpolate(from_, to_, eased)); }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V from_{};
    V to_;
};

}  // namespace engine
