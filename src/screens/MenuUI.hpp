#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/parts/Text.hpp"
#include "engine/scene/Value.hpp"
#include "screens/CoinFlight.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The top bar: the gold counter with its gain or loss label, the buttons that follow the top view, the way
// home for the whole scene, text tips and the flying-coin burst.
class MenuUI : public ui::BaseView {
public:
    static constexpr const char* GoldTweenId = "GoldTween";
    static constexpr const char* CoinPath = "Prefabs/Entity/Gold";

    engine::Ref<engine::Node> uiLayer;  // its children are the per-screen buttons
    engine::Ref<engine::Node> settingBtn;
    engine::Ref<engine::Node> goHomeBtn;
    engine::Ref<engine::Node> currency;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::Text> cloneText;
    engine::Ref<engine::Node> detailsBtn;
    engine::Ref<engine::Node> testBtn;
    engine::Ref<engine::Node> statsBtn;  // on the home view: each person's record (optional in older templates)
    engine::Ref<engine::Node> diceBtn;   // over the board: the dice counts (optional in older templates)
    engine::Ref<engine::Node> goldIcon;  // the coins fly into its origin

    // Event handlers.
    void RefreshButtons(const engine::Args& args);
    // Escape on the board with no pop-up open: the pause pop-up, while a match runs.
    void PauseRequested(const engine::Args& args);  // args[0]: the node of the view now on top
    void BackHome(const engine::Args& args);
    void UpdateGold(const engine::Args& args);  // args[0], args[1]: old and new balance
    void LabelTip(const engine::Args& args);
    void PlayCoinAnim(const engine::Args& args);  // args[0]: the node the coins fly from; args[1]: optional callback

    void OnSettingClick();
    void OnDetailsClick();
    void OnHomeClick();

    // `count` points on a ring, i = count - 1 down to 0; point i at step * i degrees clockwise from straight up,
    // shifted right and up by random amounts up to `scatter`. Empty for a count of 0 or less.
    static std::vector<engine::Vec3> RingPoints(float radius, engine::Vec3 centre, int32_t count, float scatter);
    // A burst of `count` coins under the gold icon, from `start` over a ring of `radius` to `end` (both in the
    // icon's space); `callback` runs when the last coin arrives.
    void FlyCoins(int32_t count, engine::Vec3 start, engine::Vec3 end, float radius, std::function<void()> callback);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideButtonGroup();
    void PublishGold();
    void CoinArrived(engine::Node* coin, size_t burstSize, const std::function<void()>& callback);
};

}  // namespace screens
