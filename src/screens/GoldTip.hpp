#pragma once

#include "engine/scene/Object.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// Shows the gold just granted ("×100") and closes itself 1.5 s after it is created and after it opened.
class GoldTip : public ui::BaseView {
public:
    static constexpr float ShowTime = 1.5f;

    engine::Ref<engine::Text> goldText;

    void OnOpen(const engine::Args& args) override;  // args[0]: the amount

protected:
    void OnCreate() override;

private:
    void ScheduleClose();
};

}  // namespace screens
