#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// Each person's record by the name they play under, the most recently seen first: matches played to the end,
// wins, wins by the strongest computer beaten, and the quickest win. Rows Row1.. hold texts named by column.
class StatsPop : public ui::BaseView {
public:
    static constexpr size_t Rows = 6;
    engine::Ref<engine::Node> closeBtn;

    void Refresh();

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace screens
