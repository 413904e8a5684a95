#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseComponent.hpp"

namespace engine {
class GroupOpacity;
}

namespace ui {

// The kind of a view: its layer and its template folder.
enum class VIEWTYPE : int32_t { View = 0, Pop = 1, Tip = 2, UI = 3 };

// The base of every view, pop-up, tip and bar: placement flags read from the template, the opening and
// closing animations, and the "TopView" announcement.
class BaseView : public BaseComponent {
public:
    static constexpr float AnimTime = 0.3f;

    engine::Ref<engine::Node> Main;  // made to catch touches over its area
    VIEWTYPE viewType = VIEWTYPE::View;
    bool isBlocker = false;      // on top, its mask stops touches from reaching what lies beneath
    bool isTouchClose = false;   // on top, a touch on its mask closes it
    bool isTransparent = false;  // its mask stays fully transparent
    bool isAutoAlign = false;    // stretched over its layer when opened (views always are)
    bool isAnim = false;         // opening, closing, hiding and showing are animated
    std::string resPath;         // compared by the UI manager's look-ups; nothing assigns it

    // Called by the UI manager once the node is in its layer. `args` reach OnOpen unchanged, after the
    // opening animation (at once without one).
    void Open(const engine::Args& args);
    // Overrides call the base version first.
    virtual void OnOpen(const engine::Args& args);
    // Closes with the closing animation; called again while closing, it restarts it.
    void PlayClose();
    // Closes at once: the mask follows, the node is detached and destroyed, the new top is announced.
    void Close();
    // Fills the parent.
    void Stretch();
    // Announces this view (self) or whatever is now on top of the pop and view layers.
    void SendTopView(bool self);

    bool IsClosed() const { return closed_; }

protected:
    // The view's group opacity, added when an animated template lacks one.
    engine::GroupOpacity* Group();

private:
    bool closed_ = false;
};

}  // namespace ui
