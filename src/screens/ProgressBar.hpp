#pragma once

#include "engine/scene/Component.hpp"
#include "engine/parts/Image.hpp"
#include "engine/scene/Object.hpp"
#include "engine/parts/Text.hpp"

namespace screens {

// A bar whose image width shows a progress from 0 to 1. The image's size on the first frame is the full bar;
// a bar that fills from the left has its pivot on its left edge.
class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> percentLabel;  // optional: shows the progress as "42%"
    float fullWidth = 0;
    float fullHeight = 0;
    float progress = 0;

    void SetProgress(float value);  // clamped to [0, 1]
    float GetProgress() const { return progress; }
    void AddProgress(float amount) { SetProgress(progress + amount); }

protected:
    void OnStart() override;

private:
    void Measure();
    bool measured_ = false;
};

}  // namespace screens
