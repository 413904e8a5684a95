/*
 * Advances a repeating phase on each update and writes the clip value derived from it into the
 * material taken over at start.
 */
#include "core/effects/ClipFade.hpp"

#include <algorithm>

#include "core/effects/EffectMaterial.hpp"

namespace core {

float ClipFade::ClipValue() const {
    return from + (to - from) * std::clamp(progress, 0.0f, 1.0f);
}

void ClipFade::OnStart() {
    progress = 0;
    if (engine::Image* img = image.Get()) material = EffectMaterial::Own(*img);
}

void ClipFade::OnUpdate(float dt) {
    if (speed < 0) speed = 0;
    progress += dt * speed;
    // The overshoot past 1 is dropped, not carried into the next sweep.
    if (progress > 1) progress = 0;
    if (material) material->floats["_Clip"] = ClipValue();
}

}  // namespace core
