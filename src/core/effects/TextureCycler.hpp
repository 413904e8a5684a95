#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/data/Resource.hpp"

namespace core {

// Flips the "_NoiseTex" texture of its node's image through `textures`, ten times a second.
class TextureCycler : public engine::Component {
public:
    static constexpr float Interval = 0.1f;

    std::vector<std::shared_ptr<const engine::SpriteAsset>> textures;
    std::shared_ptr<engine::Material> material;
    int32_t index = 0;

    void ChangeTexture();

protected:
    void OnStart() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override;

private:
    bool running_ = false;
    bool startFrame_ = false;  // the frame of the first flip: its delta passed before it
    float elapsed_ = 0;
};

}  // namespace core
