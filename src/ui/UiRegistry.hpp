#pragma once

namespace ui {

// Registers the UI framework's component types: "UIButton", "BaseView" (whose fields Main, viewType
// ("View", "Pop", "Tip", "UI"), isBlocker, isTouchClose, isTransparent, isAutoAlign, isAnim and resPath
// every view type takes over with .Inherit<ui::BaseView>()) and "UIManager". Safe to call again.
void RegisterUiComponents();

}  // namespace ui
