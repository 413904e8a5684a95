/*
 * Runs the life of one view node from opening to destruction. Open readies the touch area and the
 * layout, announces views and pops as the new top, and passes the args to OnOpen, after the tweens
 * when isAnim is set. PlayClose shrinks and fades the node and then calls Close, which does the
 * teardown once, guarded by closed_. Tween callbacks hold a Ref and test it, because the view can
 * be gone before its tween ends.
 */
#include "ui/BaseView.hpp"

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "ui/UIManager.hpp"

namespace ui {

engine::GroupOpacity* BaseView::Group() {
    engine::Node* node = GetNode();
    if (auto* g = node->GetComponent<engine::GroupOpacity>()) return g;
    engine::Log::Warning(node->Name() + ": an animated view needs a GroupOpacity; added one");
    return node->AddComponent<engine::GroupOpacity>();
}

void BaseView::Open(const engine::Args& args) {
    engine::Node* node = GetNode();
    // An Image already on Main is kept with its own look; a bare Main gets one of alpha 0, which
    // takes touches without being seen.
    if (engine::Node* main = Main.Get(); main && !main->GetComponent<engine::Image>()) {
        auto* catcher = main->AddComponent<engine::Image>();
        catcher->color = {0, 0, 0, 0};
    }
    if (viewType == VIEWTYPE::View || viewType == VIEWTYPE::Pop) SendTopView(true);
    if (viewType == VIEWTYPE::View || isAutoAlign) Stretch();
    if (!isAnim) {
        OnOpen(args);
        return;
    }
    engine::GroupOpacity* group = Group();
    group->alpha = 0;
    node->SetLocalScale({0, 0, 0});
    auto& tweens = node->Host()->Tweens();
    // RefreshPop listens to the announcement made above and may have started tweens on this same
    // node and group, so they are dropped before the opening ones begin.
    tweens.KillTarget(group);
    tweens.KillTarget(node);
    engine::Fade(group, 1, AnimTime);
    engine::Ref<BaseView> self(this);
    engine::ScaleLocal(node, {1, 1, 1}, AnimTime)->OnComplete([self, args] {
        if (BaseView* v = self.Get()) v->OnOpen(args);
    });
}

void BaseView::OnOpen(const engine::Args& args) { (void)args; }

void BaseView::PlayClose() {
    if (closed_) return;
    if (!isAnim) {
        Close();
        return;
    }
    engine::Node* node = GetNode();
    engine::GroupOpacity* group = Group();
    auto& tweens = node->Host()->Tweens();
    // A close can begin while the view is still opening; the old tweens would go on pulling the
    // scale and alpha towards 1.
    tweens.KillTarget(group);
    tweens.KillTarget(node);
    engine::Fade(group, 0, AnimTime);
    engine::Ref<BaseView> self(this);
    engine::ScaleLocal(node, {0, 0, 0}, AnimTime)->OnComplete([self] {
        if (BaseView* v = self.Get()) v->Close();
    });
}

void BaseView::Close() {
    // A second close would announce a top view twice.
    if (closed_) return;
    closed_ = true;
    // Must come before the node is destroyed: RefreshMask looks the view up among its layer's
    // children and does nothing when it is not there.
    if (UIManager* ui = UIManager::inst) ui->RefreshMask(this, true);
    engine::Node::Destroy(GetNode(), true);
    if (viewType == VIEWTYPE::View || viewType == VIEWTYPE::Pop) SendTopView(false);
}

void BaseView::SendTopView(bool self) {
    engine::Node* top = nullptr;
    if (self) {
        top = GetNode();
    } else if (UIManager* ui = UIManager::inst) {
        engine::Node* pops = ui->PopLayer.Get();
        engine::Node* views = ui->ViewLayer.Get();
        // Child 0 of the pop layer is not a pop, so one open pop means two children, and Child(1)
        // is the top.
        if (pops && pops->ChildCount() >= 2)
            top = pops->Child(pops->ChildCount() - 1);
        else if (views && views->ChildCount() > 0)
            top = views->Child(views->ChildCount() - 1);
    }
    if (!top) return;
    engine::Log::Info("TopView: " + top->Name());
    core::EventCenter::Dispatch(core::events::TopView, {engine::Ref<engine::Node>(top)});
}

void BaseView::Stretch() {
    engine::Node* node = GetNode();
    auto* rect = node->GetComponent<engine::LayoutRect>();
    if (!rect) rect = node->AddComponent<engine::LayoutRect>();
    // Filling a layer of another shape than its template (an upright screen), the view's parts keep to their anchors.
    engine::LayoutRect::KeepAnchored(node, [rect] {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->size = {0, 0};
        rect->SetAnchoredPosition({0, 0});
    });
}

}  // namespace ui
