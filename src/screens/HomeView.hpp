#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The start screen: a pulsing start button that enters the game view.
class HomeView : public ui::BaseView {
public:
    engine::Ref<engine::Node> startBtn;  // its first child is the part that pulses

    void OnStartClick();

protected:
    void OnCreate() override;
};

}  // namespace screens
