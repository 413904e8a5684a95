#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Math.hpp"

namespace match {

// Cell positions from a container's anchor children. A cell without an anchor lies k cells past the nearest
// lower-numbered anchor, along the board axis that points at the anchor's next sibling.
// Works on any child list: `nameAt(i)` gives a string_view, `positionAt(i)` a local Vec3.
class BoardGeometry {
public:
    // The unit step that a direction snaps to: the dominant axis, a zero vector going to (-1, 0).
    static engine::Vec2 SnapDirection(engine::Vec3 d) {
        const float len = d.Length();
        if (!(len > 1e-5f)) d = {0, 0, 0};
        if (std::fabs(d.y) > std::fabs(d.x)) return {0, d.y > 0 ? 1.0f : -1.0f};
        return {d.x > 0 ? 1.0f : -1.0f, 0};
    }

    // Anchors are named with the plain decimal text of their cell ("7", never "07").
    static bool NameIs(std::string_view name, int32_t index) {
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, index);
        return ec == std::errc{} && name == std::string_view(buf, static_cast<size_t>(end - buf));
    }

    // The position of cell `index`, or nothing when no anchor at or below it can place it.
    template <class NameAt, class PositionAt>
    static std::optional<engine::Vec3> CellPosition(int32_t index, engine::Vec2 cellSize, size_t count,
                                                    NameAt&& nameAt, PositionAt&& positionAt) {
        if (auto i = Find(index, count, nameAt)) return positionAt(*i);
        for (int32_t m = index - 1; m >= 0; --m) {
            auto anchor = Find(m, count, nameAt);
            if (!anchor) continue;
            if (*anchor + 1 >= count) return std::nullopt;  // nothing after it gives the direction
            const engine::Vec3 a = positionAt(*anchor);
            const engine::Vec2 u = SnapDirection(positionAt(*anchor + 1) - a);
            const float k = static_cast<float>(index - m);
            return engine::Vec3{a.x + u.x * cellSize.x * k, a.y + u.y * cellSize.y * k, 0};
        }
        return std::nullopt;
    }

    template <class NameAt>
    static std::optional<size_t> Find(int32_t index, size_t count, NameAt&& nameAt) {
        for (size_t i = 0; i < count; ++i)
            if (NameIs(nameAt(i), index)) return i;
        return std::nullopt;
    }
};

}  // namespace match
