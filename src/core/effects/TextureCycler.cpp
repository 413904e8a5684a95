/*
 * Gives the node's image its own material and changes one texture in it at a fixed interval.
 * OnStart shows the first texture, OnUpdate adds up time and flips once per full interval, and
 * UpdateDueIn reports how long remains until the next flip. Without an image nothing runs.
 */
#include "core/effects/TextureCycler.hpp"

#include <algorithm>
#include <string>

#include "core/effects/EffectMaterial.hpp"
#include "engine/parts/Image.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace core {

void TextureCycler::OnStart() {
    engine::Image* img = GetNode()->GetComponent<engine::Image>();
    if (!img) {
        engine::Log::Warning(engine::Format("TextureCycler on \"{0}\": no image to cycle", {GetNode()->Name()}));
        return;
    }
    if (textures.empty())
        engine::Log::Warning(engine::Format("TextureCycler on \"{0}\": no textures to cycle", {GetNode()->Name()}));
    material = EffectMaterial::Own(*img);
    running_ = true;
    startFrame_ = true;
    elapsed_ = 0;
    ChangeTexture();
}

void TextureCycler::OnUpdate(float dt) {
    if (!running_) return;
    if (startFrame_) {
        startFrame_ = false;
        return;
    }
    elapsed_ += dt;
    // Long frames catch up, so the pace stays ten flips per second of game time.
    while (elapsed_ + 1e-6f >= Interval) {
        // Starting from zero, a delta of 0.25 s flips twice and leaves 0.05 s for the next update.
        elapsed_ -= Interval;
        ChangeTexture();
    }
}

double TextureCycler::UpdateDueIn() const {
    if (!running_ || textures.empty()) return Forever;
    return startFrame_ ? 0 : std::max(0.0, static_cast<double>(Interval - elapsed_));
}

void TextureCycler::ChangeTexture() {
    // An empty list has nothing to show; stepping the index would divide by zero.
    if (textures.empty()) return;
    // The index can be set from data, so it may lie outside the list; it then restarts at 0.
    if (index < 0 || index >= static_cast<int32_t>(textures.size())) index = 0;
    engine::Log::Info(engine::Format("index:{0}", {std::to_string(index)}));
    if (material) material->textures["_NoiseTex"] = textures[static_cast<size_t>(index)];
    // From here on index names the next texture, not the one on show. With three textures, 2 wraps
    // to 0.
    index = (index + 1) % static_cast<int32_t>(textures.size());
}

}  // namespace core
