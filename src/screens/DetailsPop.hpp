#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The rules pop-up; its text lives wholly in its template.
class DetailsPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

protected:
    void OnCreate() override;
};

}  // namespace screens
