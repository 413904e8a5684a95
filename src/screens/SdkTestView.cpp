/*
 * Binds three test buttons and shows a running count of game time. The two banner buttons set the
 * engine's time scale to 0 and 1, and OnUpdate adds each frame's dt to elapsed and rewrites the
 * text.
 */
#include "screens/SdkTestView.hpp"

#include "core/services/SDKManager.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/scene/Value.hpp"

namespace screens {

void SdkTestView::OnCreate() {
    ui::BaseView::OnCreate();
    if (engine::Text* t = TestText.Get()) engine::MoveWorldX(t->GetNode(), 400, 5000);
    BindButton(
        videoBtn.Get(), [] { core::SDKManager::Instance()->ShowRewardVideo([] { engine::Log::Info("1111111111"); }); },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        showBannerBtn.Get(), [] { engine::Engine::Get().SetTimeScale(0); }, ui::BtnTransition::SCALE,
        ui::UIButtonEvent::CLICK);
    BindButton(
        hideBannerBtn.Get(), [] { engine::Engine::Get().SetTimeScale(1); }, ui::BtnTransition::SCALE,
        ui::UIButtonEvent::CLICK);
}

void SdkTestView::OnUpdate(float dt) {
    ui::BaseView::OnUpdate(dt);
    elapsed += dt;
    // elapsed goes on counting without a TestText; just the display is skipped.
    if (engine::Text* t = TestText.Get()) t->text = engine::Format("{0}", {engine::ToText(engine::Value{elapsed})});
}

}  // namespace screens
