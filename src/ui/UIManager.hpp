#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/time/Task.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseComponent.hpp"
#include "ui/BaseView.hpp"
#include "ui/Notices.hpp"

namespace ui {

// Owns the layers of the game scene's UI: the children of each layer are its open views, the last on top.
// The pop and tip layers start with their mask, which dims what lies beneath the top pop-up or tip.
class UIManager : public BaseComponent {
public:
    static UIManager* inst;  // the single instance, while it lives

    static constexpr float AnimTime = 0.3f;
    static constexpr float maskAlpha = 0.8f;

    engine::Ref<engine::Node> ViewLayer, PopLayer, TipLayer, UILayer, LoadingLayer, PopLayerMask, TipLayerMask;

    // Replaces the full-screen view with the cached template "Prefabs/Views/<name>", closing pop-ups and
    // tips. Null (and nothing changed) when the template is not cached or cannot be built.
    engine::Node* EnterView(const std::string& name, const engine::Args& args = {});
    // Opens "Prefabs/<folder of viewType>/<name>" on the layer of the template's own view type.
    engine::Task<void> OpenDialogAsync(const std::string& name, VIEWTYPE viewType, const engine::Args& args = {});
    // The same unless a pop-up with that resPath is open.
    engine::Task<void> OpenUniDialogAsync(const std::string& resPath, VIEWTYPE viewType,
                                          const engine::Args& args = {});
    // Fades the bar "Prefabs/UI/<name>" in or out, creating it from the cache when it is not there.
    void ShowUIBar(const std::string& name, bool show);
    // A short-lived tip from "Prefabs/Tips/TextTip": 1.5 s, then a 0.5 s fade, then it goes.
    void ShowTextTip(const std::string& text);
    // Tells the player in a text tip that something of theirs was not kept; once per kind of loss.
    void TellDataLoss(const std::string& kind, const std::string& text);
    static constexpr const char* SettingsNotSaved = "Settings could not be saved";
    // A lasting line under the top of the screen, over every view, until cleared: for a loss that goes on (the
    // match is not being saved). One line per kind; showing a kind again replaces its text.
    void ShowNotice(const std::string& kind, const std::string& text);
    void ClearNotice(const std::string& kind);
    static constexpr const char* NoticesName = Notices::NodeName;  // under UILayer, a child per kind
    // Adjusts the mask of a pop-up's or tip's layer for the view being opened or closed.
    void RefreshMask(BaseView* view, bool closing);

    // Listener of "TopView": only the top pop-up (and any of the same name) stays visible.
    void RefreshPop(const engine::Args& args);

    engine::Node* GetLayer(VIEWTYPE viewType) const;
    static std::string GetFolder(VIEWTYPE viewType);
    int32_t LoadingCount() const { return loadingCount; }

    // How a text tip shows its text; the screens install the tip's own operation. By default the first
    // Text under the tip gets it.
    static std::function<void(engine::Node* tip, const std::string& text)> setTipText;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowLoading();
    void HideLoading();
    static void ClearLayer(engine::Node* layer);
    void ClosePops();
    void CloseTips();
    BaseView* FindPop(const std::string& resPath);
    std::set<std::string> opening_;  // one-of-a-kind pop-ups whose template is still loading
    BaseView* FindUIBar(const std::string& path);
    void SetupMask(engine::Node* mask, UIButton::Handler handler);
    void OnPopMaskClick(UIButton* button);
    void OnTipMaskClick(UIButton* button);
    engine::Node* Place(engine::Node* node, const std::string& what);
    void MoveToViewLayer(engine::Node* node);
    engine::Task<void> OpenFrom(std::string name, VIEWTYPE viewType, engine::Args args);

    int32_t loadingCount = 0;
    std::set<std::string> toldLosses_;

};

}  // namespace ui
