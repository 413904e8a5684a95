#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// "Leave this match?": the top bar's home button asks before a running match is given up.
class LeavePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> stayBtn;
    engine::Ref<engine::Node> leaveBtn;
    engine::Ref<engine::Node> note;

protected:
    void OnCreate() override;
};

}  // namespace screens
