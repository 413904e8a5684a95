#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The gold reward pop-up: its button grants 100 gold at once and shows the gold tip.
class GetGoldPop : public ui::BaseView {
public:
    static constexpr int32_t Reward = 100;

    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> videoBtn;

    void OnVideoClick();

protected:
    void OnCreate() override;
};

}  // namespace screens
