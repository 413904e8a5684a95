/*
 * Loads view templates, places their nodes in layers, and keeps the masks and the stack of pops in
 * step with what is on top. Dialogs go through OpenFrom, which loads, instantiates, places and
 * opens a view and then refreshes its mask; EnterView replaces the main view and closes pops and
 * tips. Views report back through the TopView event, handled by RefreshPop, and through inst when
 * they close. In the pop and tip layers child 0 is not a view, so loops there stop at index 1 and
 * a layer with fewer than two children counts as empty.
 */
#include "ui/UIManager.hpp"

#include <cstdio>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "core/services/ResLoader.hpp"
#include "engine/Engine.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/data/Template.hpp"
#include "engine/parts/Text.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace ui {

// Set while a manager is alive; BaseView tests it for null before use.
UIManager* UIManager::inst = nullptr;

// A replaceable hook for writing a tip's text; this default fills the first Text found under the
// tip. ShowTextTip skips the call when the hook is empty.
std::function<void(engine::Node*, const std::string&)> UIManager::setTipText = [](engine::Node* tip,
                                                                                   const std::string& text) {
    if (auto* label = tip->GetComponentInChildren<engine::Text>()) label->text = text;
};

namespace {

engine::GroupOpacity* GroupOf(engine::Node* node) {
    if (auto* g = node->GetComponent<engine::GroupOpacity>()) return g;
    return node->AddComponent<engine::GroupOpacity>();
}

std::string PositionText(engine::Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

// A task that finishes without waiting, for callers that expect one when there is nothing to open.
engine::Task<void> Done() { co_return; }

int IndexIn(const engine::Node* layer, const engine::Node* node) {
    for (size_t i = 0; i < layer->ChildCount(); ++i)
        if (layer->Child(i) == node) return static_cast<int>(i);
    return -1;
}

// A touch while the view still scales in is the second of a double tap on what opened it: it stays open.
bool ClosesOnTouch(const BaseView* view) {
    return view && view->isTouchClose && !engine::Engine::Get().Tweens().IsTweening(view->GetNode());
}

}  // namespace

void UIManager::OnCreate() {
    inst = this;
    // With no load pending the count would fall below zero; HideLoading sets it back to 0 and
    // turns the layer off, however the scene left it.
    HideLoading();
    core::EventCenter::AddListener(core::events::TopView, core::EventHandler::Of<&UIManager::RefreshPop>(this), this);
    // A setting that did not reach the disk is lost at exit: the player hears of it, not only the log.
    const engine::Ref<UIManager> self(this);
    // The preferences belong to the engine and can outlive this manager, so the handler holds a
    // Ref and tests it.
    engine::Engine::Get().GetPrefs().SetSaveFailureHandler([self](const std::string&) {
        if (UIManager* m = self.Get()) m->TellDataLoss("prefs", SettingsNotSaved);
    });
}

void UIManager::OnStart() {
    const engine::Ref<UIManager> self(this);
    SetupMask(PopLayerMask.Get(), [self](UIButton* b) {
        if (UIManager* m = self.Get()) m->OnPopMaskClick(b);
    });
    SetupMask(TipLayerMask.Get(), [self](UIButton* b) {
        if (UIManager* m = self.Get()) m->OnTipMaskClick(b);
    });
}

void UIManager::OnDestroy() {
    // When another manager has already taken over inst, the save failure handler is that one's
    // too, and the old manager must leave both alone.
    if (inst != this) return;
    inst = nullptr;
    engine::Engine::Get().GetPrefs().SetSaveFailureHandler(nullptr);
}

// Null when the layer is not set or the type is not a known one; callers have to test for it.
engine::Node* UIManager::GetLayer(VIEWTYPE viewType) const {
    switch (viewType) {
        case VIEWTYPE::View: return ViewLayer.Get();
        case VIEWTYPE::Pop: return PopLayer.Get();
        case VIEWTYPE::Tip: return TipLayer.Get();
        case VIEWTYPE::UI: return UILayer.Get();
    }
    return nullptr;
}

std::string UIManager::GetFolder(VIEWTYPE viewType) {
    switch (viewType) {
        case VIEWTYPE::View: return "Views";
        case VIEWTYPE::Pop: return "Pops";
        case VIEWTYPE::Tip: return "Tips";
        case VIEWTYPE::UI: return "";
    }
    return "";
}

void UIManager::SetupMask(engine::Node* mask, UIButton::Handler handler) {
    if (!mask) return;
    auto* image = mask->GetComponent<engine::Image>();
    if (!image) image = mask->AddComponent<engine::Image>();
    image->color = {0, 0, 0, maskAlpha};
    mask->SetActive(false);
    engine::Node* touch = mask->FindChild("TouchLayer");
    // Inactive and at group alpha 0, the mask gives the first RefreshMask something to fade up
    // from.
    GroupOf(mask)->alpha = 0;
    if (!touch) {
        engine::Log::Warning(mask->Name() + " has no TouchLayer; touches on it close nothing");
        return;
    }
    auto* button = touch->AddComponent<UIButton>();
    button->AddHandler(std::move(handler), UIButtonEvent::CLICK);
    // A tap must not shrink the touch area, which the default SCALE would do.
    button->transition = BtnTransition::NONE;
}

void UIManager::OnPopMaskClick(UIButton*) {
    engine::Node* layer = PopLayer.Get();
    // Fewer than two children means no pop is open; otherwise the last child is the top one and
    // the one that a tap on the mask concerns.
    if (!layer || layer->ChildCount() < 2) return;
    auto* view = layer->Child(layer->ChildCount() - 1)->GetComponent<BaseView>();
    if (ClosesOnTouch(view)) view->PlayClose();
}

void UIManager::OnTipMaskClick(UIButton*) {
    engine::Node* layer = TipLayer.Get();
    if (!layer || layer->ChildCount() < 2) return;
    auto* view = layer->Child(layer->ChildCount() - 1)->GetComponent<BaseView>();
    // Unlike a pop, a tip closes on a touch even while its opening tween runs.
    if (view && view->isTouchClose) view->PlayClose();
}

void UIManager::ShowLoading() {
    // Counts overlapping loads: after two calls the first HideLoading leaves the layer up and the
    // second turns it off. It is raised before the early return, so a load that finds the layer
    // already showing still counts.
    ++loadingCount;
    engine::Node* layer = LoadingLayer.Get();
    if (!layer || layer->ActiveSelf()) return;
    layer->SetActive(true);
    if (engine::Node* content = layer->FindChild("content")) {
        // Restarts whatever the content animates.
        content->SetActive(false);
        content->SetActive(true);
    }
}

void UIManager::HideLoading() {
    if (--loadingCount > 0) return;
    // Keeps a surplus HideLoading from driving the count negative, which would make the next
    // ShowLoading too weak to hold the layer.
    loadingCount = 0;
    if (engine::Node* layer = LoadingLayer.Get()) layer->SetActive(false);
}

// Ends because Destroy with true detaches the child at once. The nodes go without BaseView::Close,
// so no TopView is announced and no mask is refreshed for them.
void UIManager::ClearLayer(engine::Node* layer) {
    if (!layer) return;
    while (layer->ChildCount() > 0) engine::Node::Destroy(layer->Child(layer->ChildCount() - 1), true);
}

void UIManager::ClosePops() {
    engine::Node* layer = PopLayer.Get();
    if (!layer) return;
    // From the top down, stopping before child 0. Each Close takes a node out of the layer, and
    // going backwards keeps the lower indices valid.
    for (size_t i = layer->ChildCount(); i-- > 1;) {
        if (i >= layer->ChildCount()) continue;  // a close may take more than one child with it
        if (auto* view = layer->Child(i)->GetComponent<BaseView>()) view->Close();
    }
}

void UIManager::CloseTips() {
    if (engine::Node* layer = TipLayer.Get()) {
        for (size_t i = layer->ChildCount(); i-- > 1;) {
            if (i >= layer->ChildCount()) continue;
            engine::Node* child = layer->Child(i);
            // Views play their closing animation and stay in the layer until it ends; a node
            // without a BaseView goes at once.
            if (auto* view = child->GetComponent<BaseView>())
                view->PlayClose();
            else
                engine::Node::Destroy(child, true);
        }
    }
    if (engine::Node* mask = TipLayerMask.Get()) mask->SetActive(false);
}

void UIManager::MoveToViewLayer(engine::Node* node) {
    if (engine::Node* views = ViewLayer.Get()) node->SetWorldPosition(views->WorldPosition());
}

// Replaces the main view. A missing template, a missing layer or a failed build returns null
// before ClearLayer, so the old view stays up. After that the layer is emptied, pops and tips are
// closed, and the new node goes in and is opened.
engine::Node* UIManager::EnterView(const std::string& name, const engine::Args& args) {
    const std::string path = "Prefabs/Views/" + name;
    ShowLoading();
    auto tpl = core::ResLoader::Get<engine::TemplateAsset>(path);
    HideLoading();
    if (!tpl) {
        engine::Log::Error("[Layer.enterGame] can not find game prefab:" + path);
        return nullptr;
    }
    engine::Node* layer = ViewLayer.Get();
    if (!layer) {
        engine::Log::Error("UIManager: no view layer to enter " + name + " into");
        return nullptr;
    }
    // Built before anything is torn down: a template that fails leaves the screen as it was (Instantiate has
    // logged the line that names the template and the place).
    engine::Node* node = engine::Instantiate(*tpl, nullptr);
    if (!node) return nullptr;
    ClearLayer(layer);
    ClosePops();
    CloseTips();
    // Parts anchored to the edges of a view that fills its layer find those edges once it is in the layer.
    engine::LayoutRect::KeepAnchored(node, [node, layer] { node->SetParent(layer, false); });
    node->SetName(name);
    MoveToViewLayer(node);
    // A template without a BaseView is still placed and returned; it just gets no Open.
    if (auto* view = node->GetComponent<BaseView>()) view->Open(args);
    return node;
}

void UIManager::TellDataLoss(const std::string& kind, const std::string& text) {
    if (!toldLosses_.insert(kind).second) return;  // once is enough; the log has every occurrence
    ShowTextTip(text);
}

void UIManager::ShowNotice(const std::string& kind, const std::string& text) {
    Notices::Show(UILayer.Get(), kind, text);
}

void UIManager::ClearNotice(const std::string& kind) { Notices::Clear(UILayer.Get(), kind); }

// Instantiated at the root, a view moves to the layer its own template names.
engine::Node* UIManager::Place(engine::Node* node, const std::string& what) {
    // Null from here means the node has been destroyed, so a caller must not touch it again.
    auto* view = node->GetComponent<BaseView>();
    engine::Node* layer = view ? GetLayer(view->viewType) : nullptr;
    if (!layer) {
        engine::Log::Warning(what + (view ? ": its layer is missing" : ": the template has no view") +
                             "; not placed");
        engine::Node::Destroy(node, true);
        return nullptr;
    }
    engine::LayoutRect::KeepAnchored(node, [node, layer] { node->SetParent(layer, false); });
    engine::Log::Info(engine::Format("Pos:{0}", {PositionText(ViewLayer ? ViewLayer->WorldPosition() : engine::Vec3{})}));
    MoveToViewLayer(node);
    return node;
}

engine::Task<void> UIManager::OpenDialogAsync(const std::string& name, VIEWTYPE viewType, const engine::Args& args) {
    return OpenFrom(name, viewType, args);  // the coroutine keeps its own copies
}

// Runs as a coroutine, and co_await engine::Fail ends it with an error: the lines after each check
// rely on the value just tested. The manager itself is tested first after the load, before any
// member is used.
engine::Task<void> UIManager::OpenFrom(std::string name, VIEWTYPE viewType, engine::Args args) {
    const std::string path = "Prefabs/" + GetFolder(viewType) + "/" + name;
    const engine::Ref<UIManager> self(this);
    ShowLoading();
    auto loaded = co_await core::ResLoader::LoadAsync<engine::TemplateAsset>(path);
    // The scene (and this manager with it) may have gone while the template loaded.
    if (!self) co_await engine::Fail("UIManager gone before " + path + " loaded");
    // Placed ahead of the error checks, so a failed load does not leave the loading layer up.
    HideLoading();
    if (!loaded) co_await engine::Fail(loaded.error());
    if (!loaded.value()) co_await engine::Fail("Failed to load resource at " + path);
    std::string error;
    engine::Node* node = engine::Instantiate(*loaded.value(), nullptr, &error);
    if (!node) co_await engine::Fail(error);
    // RefreshPop tells pops apart by node name, so this decides which one it shows.
    node->SetName(name);
    if (!Place(node, path)) co_await engine::Fail(path + " is not a view that can be placed");
    // Not null: Place has refused nodes without a BaseView.
    auto* view = node->GetComponent<BaseView>();
    // What OpenUniDialogAsync looks for; a template may name its own.
    if (view->resPath.empty()) view->resPath = name;
    view->Open(args);
    // Open may have closed it again (or the scene may have switched) before the mask follows.
    if (engine::Ref<BaseView>(view)) RefreshMask(view, false);
}

// Searches from the top and returns the first match, or null. A pop still playing its closing
// animation is in the layer and counts as open.
BaseView* UIManager::FindPop(const std::string& resPath) {
    engine::Node* layer = PopLayer.Get();
    if (!layer) return nullptr;
    for (size_t i = layer->ChildCount(); i-- > 1;) {
        auto* view = layer->Child(i)->GetComponent<BaseView>();
        if (!view) continue;
        engine::Log::Info("prefabUrl:" + view->resPath);
        if (view->resPath == resPath) return view;
    }
    return nullptr;
}

engine::Task<void> UIManager::OpenUniDialogAsync(const std::string& resPath, VIEWTYPE viewType,
                                                 const engine::Args& args) {
    // A pop already open, or one still loading, makes this a finished task instead of a second
    // copy.
    if (FindPop(resPath) || opening_.contains(resPath)) return Done();
    // Until it is placed a second tap would load another one.
    opening_.insert(resPath);
    engine::Task<void> open = OpenFrom(resPath, viewType, args);
    // Ends the guard once the open is over; from then on FindPop sees the placed pop. The key is
    // captured by value because the caller's string may be gone by then.
    open.OnDone([self = engine::Ref<UIManager>(this), resPath] {
        if (UIManager* m = self.Get()) m->opening_.erase(resPath);
    });
    return open;
}

// Fits the pop or tip mask to the view on top of its layer: how dark it is, whether it blocks
// touches and whether a touch closes the view. Runs after a view has opened, and from Close while
// the closing view is still a child of its layer. Main views and bars have no mask and return
// early.
void UIManager::RefreshMask(BaseView* view, bool closing) {
    if (!view) return;
    engine::Node* mask = view->viewType == VIEWTYPE::Pop   ? PopLayerMask.Get()
                         : view->viewType == VIEWTYPE::Tip ? TipLayerMask.Get()
                                                           : nullptr;
    engine::Node* layer = GetLayer(view->viewType);
    if (!mask || !layer) return;
    const int index = IndexIn(layer, view->GetNode());
    // The mask belongs to the top view, so closing one further down changes nothing.
    if (index < 0 || index != static_cast<int>(layer->ChildCount()) - 1) return;

    float level = closing || view->isTransparent ? 0 : maskAlpha;
    // With A at index 1 and B at index 2, closing B takes the level from A: 0 if A is transparent,
    // maskAlpha if not. Closing A afterwards has index 1 and keeps the 0 set above.
    if (closing && index >= 2) {
        auto* below = layer->Child(static_cast<size_t>(index - 1))->GetComponent<BaseView>();
        level = below && below->isTransparent ? 0 : maskAlpha;
    }
    // Once the last one closes the mask only fades: it takes no taps, so the button beneath answers at once.
    const BaseView* rule = closing && index < 2 ? nullptr : view;
    if (engine::Node* touch = mask->FindChild("TouchLayer")) touch->SetActive(rule && rule->isTouchClose);
    if (auto* image = mask->GetComponent<engine::Image>()) image->raycastTarget = rule && rule->isBlocker;
    if (!mask->ActiveSelf()) mask->SetActive(true);

    engine::GroupOpacity* group = GroupOf(mask);
    const bool last = index < 2;
    // When the group is already at the level no fade is started and no OnComplete will run, so the
    // other branch switches the mask off itself. That happens when the last view is transparent
    // and the mask already stands at 0.
    if (level != group->alpha) {
        engine::Engine::Get().Tweens().KillTarget(group);
        engine::Ref<engine::Node> maskRef(mask);
        engine::Fade(group, level, AnimTime)
            ->SetEase(closing ? engine::Ease::OutBack : engine::Ease::InBack)
            ->OnComplete([maskRef, closing, last] {
                if (closing && last)
                    if (engine::Node* m = maskRef.Get()) m->SetActive(false);
            });
    } else if (closing && index <= 1) {
        mask->SetActive(false);
    }
}

// Answers TopView by showing the pop on top and hiding the others. A main view on top, or an event
// without a node, changes nothing. Opening B over A hides A; when B closes, BaseView announces A,
// which becomes active and grows back to full size.
void UIManager::RefreshPop(const engine::Args& args) {
    engine::Node* top = args.empty() ? nullptr : engine::AsNode(args[0]);
    auto* topView = top ? top->GetComponent<BaseView>() : nullptr;
    if (!topView || topView->viewType != VIEWTYPE::Pop) return;
    if (engine::Node* layer = PopLayer.Get()) {
        auto& tweens = engine::Engine::Get().Tweens();
        for (size_t i = layer->ChildCount(); i-- > 1;) {
            engine::Node* child = layer->Child(i);
            const bool shown = child->Name() == top->Name();
            child->SetActive(shown);
            engine::GroupOpacity* group = GroupOf(child);
            auto* view = child->GetComponent<BaseView>();
            const float target = shown ? 1.0f : 0.0f;
            // Pops without isAnim are just switched on or off. One already at its target needs no
            // tween, such as a new pop whose group alpha is still 1 when it announces itself.
            if (!view || !view->isAnim || group->alpha == target) continue;
            tweens.KillTarget(group);
            tweens.KillTarget(child);
            engine::Fade(group, target, AnimTime)->SetEase(engine::Ease::InBack);
            // The pop may be destroyed before the tween ends, so the callback tests a Ref instead
            // of holding the bare pointer.
            engine::Ref<engine::Node> ref(child);
            engine::ScaleLocal(child, {target, target, target}, AnimTime)
                ->SetEase(engine::Ease::InBack)
                ->OnComplete([ref, shown] {
                    if (engine::Node* n = ref.Get(); n && !shown) n->SetActive(false);
                });
        }
    }
    engine::Log::Info("RefreshPop: " + top->Name());
}

BaseView* UIManager::FindUIBar(const std::string& path) {
    engine::Node* layer = UILayer.Get();
    if (!layer) return nullptr;
    // Goes down to index 0, unlike the pop and tip loops, so the first child is searched too.
    // Nodes without a BaseView, such as the notices, are passed over.
    for (size_t i = layer->ChildCount(); i-- > 0;) {
        auto* view = layer->Child(i)->GetComponent<BaseView>();
        if (view && view->resPath == path) return view;
    }
    return nullptr;
}

// Fades a bar in or out, building it the first time it is not found. It does not call Open, so
// OnOpen does not run and no TopView is announced.
void UIManager::ShowUIBar(const std::string& name, bool show) {
    const std::string path = "Prefabs/UI/" + name;
    BaseView* bar = FindUIBar(path);
    if (!bar) {
        auto tpl = core::ResLoader::Get<engine::TemplateAsset>(path);
        if (!tpl) {
            engine::Log::Warning("ShowUIBar: " + path + " is not loaded");
            return;
        }
        engine::Node* node = engine::Instantiate(*tpl, nullptr);
        if (!node || !Place(node, path)) return;
        bar = node->GetComponent<BaseView>();
        // A new bar starts unseen: asked to show, it fades in from 0; asked to hide, it is already
        // at its target and stays invisible.
        GroupOf(node)->alpha = 0;
    }
    bar->Stretch();
    engine::GroupOpacity* group = GroupOf(bar->GetNode());
    const float target = show ? 1.0f : 0.0f;
    if (group->alpha == target) return;
    // Lets a change of mind take over midway: hiding a bar that has faded in to 0.4 goes on from
    // 0.4 down to 0.
    engine::Engine::Get().Tweens().KillTarget(group);
    engine::Fade(group, target, AnimTime)->SetEase(show ? engine::Ease::OutBack : engine::Ease::InBack);
}

// Puts a short message straight into the tip layer without Place, Open or RefreshMask, so the tip
// mask is not touched. Without the template or the layer the text is not shown and a warning is
// logged.
void UIManager::ShowTextTip(const std::string& text) {
    const std::string path = "Prefabs/Tips/TextTip";
    auto tpl = core::ResLoader::Get<engine::TemplateAsset>(path);
    engine::Node* layer = TipLayer.Get();
    if (!tpl || !layer) {
        engine::Log::Warning("ShowTextTip: " + path + (tpl ? " has no tip layer" : " is not loaded"));
        return;
    }
    engine::Node* node = engine::Instantiate(*tpl, layer);
    if (!node) return;
    MoveToViewLayer(node);
    if (setTipText) setTipText(node, text);
    engine::Ref<engine::Node> ref(node);
    // Stays for 1.5 s, fades for 0.5 s and is destroyed after 2 s in all. CloseTips may remove it
    // sooner, which is why the callback tests the Ref.
    engine::Fade(GroupOf(node), 0, 0.5f)->SetDelay(1.5f)->OnComplete([ref] {
        if (engine::Node* n = ref.Get()) engine::Node::Destroy(n, true);
    });
}

}  // namespace ui
