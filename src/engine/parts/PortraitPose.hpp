#pragma once

#include <cmath>
#include <limits>

#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

// Where a node sits on a canvas taller than wide, when that differs from the wide layout its template describes:
// an anchored position (a local one without a layout rectangle), a scale and a layout size. What is left at its
// default is kept. The wide values are kept when the node is made, so the canvas can turn back and forth.
class PortraitPose final : public Component {
public:
    static constexpr float Keep = std::numeric_limits<float>::quiet_NaN();

    Vec2 position{Keep, Keep};
    Vec2 scale{Keep, Keep};
    Vec2 size{Keep, Keep};  // the layout rectangle's size field (a size delta for stretched anchors)
    // The layout rectangle's anchors: the upright screen's top bar hangs from the top edge.
    Vec2 anchorMin{Keep, Keep}, anchorMax{Keep, Keep};
    // 1: shown upright, 0: hidden upright, -1: as the template has it. A line too long for the narrow screen
    // gives way to shorter ones made for it (hidden while wide).
    int shown = -1;

    bool Portrait() const { return portrait_; }
    // The scale the node rests at in its present pose (a pressed button shrinks from it and returns to it).
    Vec2 RestScale() const { return portrait_ && !std::isnan(scale.x) && !std::isnan(scale.y) ? scale : wideScale_; }
    // Puts the node in its upright or its wide pose.
    void Fit(bool portrait);

    void OnCanvasChanged() override;

protected:
    void OnCreate() override;

private:
    bool IsPortraitCanvas() const;

    Vec2 widePosition_, wideScale_{1, 1}, wideSize_, wideAnchorMin_, wideAnchorMax_;
    bool wideActive_ = true;
    bool portrait_ = false;
};

}  // namespace engine
