#pragma once

#include <memory>

#include "engine/scene/Component.hpp"
#include "engine/parts/Image.hpp"
#include "engine/scene/Object.hpp"
#include "engine/data/Resource.hpp"

namespace core {

// Sweeps the "_Clip" value of an image's material from `from` to `to` in 1 / speed seconds, then starts over.
class ClipFade : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    float from = 0;
    float to = 0;
    float speed = 1;
    float progress = 0;  // phase, 0 to 1
    std::shared_ptr<engine::Material> material;

    // The clip value for the current phase.
    float ClipValue() const;

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return speed > 0 ? 0 : Forever; }
};

}  // namespace core
