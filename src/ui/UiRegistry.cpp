/*
 * Ties the names of three UI component types, their fields and their enum values to the C++
 * members behind them, through one chain of calls per type on the engine's component registry.
 */
#include "ui/UiRegistry.hpp"

#include "engine/data/ComponentRegistry.hpp"
#include "ui/BaseView.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIManager.hpp"

namespace ui {

void RegisterUiComponents() {
    using engine::ComponentRegistry;
    // Enum pairs each word with its value, so a new BtnTransition value needs its own pair here
    // before it can be named.
    ComponentRegistry::Register<UIButton>("UIButton")
        .Field("interactable", &UIButton::interactable)
        .Enum("transition", &UIButton::transition, {{"NONE", BtnTransition::NONE}, {"SCALE", BtnTransition::SCALE}})
        .Field("longPressTime", &UIButton::longPressTime);
    ComponentRegistry::Register<BaseView>("BaseView")
        .Field("Main", &BaseView::Main)
        .Enum("viewType", &BaseView::viewType,
              {{"View", VIEWTYPE::View}, {"Pop", VIEWTYPE::Pop}, {"Tip", VIEWTYPE::Tip}, {"UI", VIEWTYPE::UI}})
        .Field("isBlocker", &BaseView::isBlocker)
        .Field("isTouchClose", &BaseView::isTouchClose)
        .Field("isTransparent", &BaseView::isTransparent)
        .Field("isAutoAlign", &BaseView::isAutoAlign)
        .Field("isAnim", &BaseView::isAnim)
        .Field("resPath", &BaseView::resPath);
    // Just the seven node references are bound; loadingCount, opening_ and toldLosses_ are state
    // of a running manager and stay out.
    ComponentRegistry::Register<UIManager>("UIManager")
        .Field("ViewLayer", &UIManager::ViewLayer)
        .Field("PopLayer", &UIManager::PopLayer)
        .Field("TipLayer", &UIManager::TipLayer)
        .Field("UILayer", &UIManager::UILayer)
        .Field("LoadingLayer", &UIManager::LoadingLayer)
        .Field("PopLayerMask", &UIManager::PopLayerMask)
        .Field("TipLayerMask", &UIManager::TipLayerMask);
}

}  // namespace ui
