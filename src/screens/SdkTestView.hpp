#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/parts/Text.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// A developer view, opened by nothing in the game: the reward-video bridge and the game clock's scale.
class SdkTestView : public ui::BaseView {
public:
    engine::Ref<engine::Text> TestText;  // shows `elapsed`
    engine::Ref<engine::Node> videoBtn;
    engine::Ref<engine::Node> showBannerBtn;  // game clock scale 0
    engine::Ref<engine::Node> hideBannerBtn;  // game clock scale 1
    float elapsed = 0;                        // seconds of game time

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
};

}  // namespace screens
