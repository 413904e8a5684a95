#pragma once

#include <optional>

#include "core/effects/AdaptType.hpp"
#include "engine/scene/Component.hpp"
#include "engine/base/Math.hpp"

namespace core {

// Sizes a background image so that it keeps its aspect and covers the canvas ("Canvas", else
// "Canvas(Environment)"), overflowing in one direction.
class BgAdapt : public engine::Component {
public:
    AdaptType _adaptType = AdaptType::Auto;

    AdaptType adaptType() const { return _adaptType; }
    // Stores a different mode only; it does not adapt again.
    void SetAdaptType(AdaptType value);

    void Adapt();

    // The size for a texture of tw x th pixels on a canvas of w x h; none when either has no area.
    static std::optional<engine::Vec2> FitSize(AdaptType mode, engine::Vec2 canvas, engine::Vec2 texture);

protected:
    void OnCreate() override { Adapt(); }
};

}  // namespace core
