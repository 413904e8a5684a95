#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// How often each face came up for each seat, in this match and on this device, with a fairness line for each.
// The counts are texts named <Block><Colour><pips> ("MatchRed6", "AllTimeBlue1"), the lines <Block>Fair.
class DicePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

    void Refresh();

protected:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace screens
