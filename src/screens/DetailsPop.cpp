#include "screens/DetailsPop.hpp"

#include <algorithm>

#include "engine/parts/PortraitPose.hpp"
#include "engine/scene/SceneHost.hpp"

namespace screens {

void DetailsPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* panel = Main.Get()) wideScale_ = panel->LocalScale();
    FitPanel();
}

void DetailsPop::OnCanvasChanged() {
    ui::BaseView::OnCanvasChanged();
    FitPanel();
}

void DetailsPop::FitPanel() {
    engine::Node* panel = Main.Get();
    const engine::SceneHost* host = GetNode() ? GetNode()->Host() : nullptr;
    if (!panel || !host) return;
    const engine::Vec2 canvas = host->CanvasSize();
    // The panel's own pose may not have run yet on this change: its upright height is read from the pose.
    const auto* pose = panel->GetComponent<engine::PortraitPose>();
    if (!(canvas.y > canvas.x) || !pose || !(pose->size.y > 0)) {
        panel->SetLocalScale(wideScale_);
        return;
    }
    const float s = std::min(UprightScale, (canvas.y - 2 * UprightMargin) / pose->size.y);
    panel->SetLocalScale({s, s, wideScale_.z});
}

}  // namespace screens
