#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The rules pop-up; its text lives wholly in its template, which also lays it out in one column for a screen
// held upright.
class DetailsPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;

    // Upright, the column is drawn this much larger: its smallest text 14 CSS px on a phone 412 px wide.
    static constexpr float UprightScale = 1.32f;
    // Kept free above and below the column on a short upright screen, in canvas units.
    static constexpr float UprightMargin = 20;

    void OnCanvasChanged() override;

protected:
    void OnCreate() override;

private:
    // Upright, the panel as large as reading asks and the screen's height allows; wide, as its template has it.
    void FitPanel();

    engine::Vec3 wideScale_{1, 1, 1};
};

}  // namespace screens
