#include "screens/ProgressBar.hpp"

#include <cmath>
#include <string>

#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/Node.hpp"

namespace screens {

void ProgressBar::Measure() {
    if (measured_) return;
    measured_ = true;
    const engine::Image* img = bar.Get();
    const engine::Vec2 size = img ? engine::LayoutRect::SizeOf(img->GetNode()) : engine::Vec2{};
    fullWidth = size.x;
    fullHeight = size.y;
}

void ProgressBar::OnStart() {
    // A step that came before the first frame already measured the bar; keep what it showed.
    if (measured_) return;
    Measure();
    SetProgress(0);
}

void ProgressBar::SetProgress(float value) {
    Measure();
    // Written so that a NaN lands on 0 too.
    progress = value > 1 ? 1 : (value > 0 ? value : 0);
    if (engine::Image* img = bar.Get())
        if (auto* rect = img->GetNode()->GetComponent<engine::LayoutRect>())
            rect->SetSize({progress * fullWidth, fullHeight});
    if (engine::Text* label = percentLabel.Get())
        label->text = std::to_string(static_cast<int>(std::lround(progress * 100))) + "%";
}

}  // namespace screens
