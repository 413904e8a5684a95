#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// How often each face came up for each seat, in this match and on this device, with a fairness line for each
// in words ("These rolls look fair"); a tap on a line shows the figure behind it. The counts are texts named
// <Block><Colour><pips> ("MatchRed6", "AllTimeBlue1"), the lines <Block>Fair.
class DicePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

    void Refresh();
    bool FiguresShown() const { return figures_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool figures_ = false;
};

}  // namespace screens
