#pragma once

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseView.hpp"

namespace screens {

class ReviewPanel;

// The result pop-up: the winner's banner, the places and what each seat did, a replay and the way home.
class SettlementPop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> againBtn;
    engine::Ref<engine::Node> win;  // child i: the banner of colour value i
    engine::Ref<engine::Node> backBtn;
    engine::Ref<engine::Node> summary;    // Row1..Row4 (Place, Name, Captures, Sixes, Home, Hints) and Length
    engine::Ref<engine::Node> reviewBtn;  // shown when the match's record can be looked back on

    // Opens the review of the match over the summary (again where it was left, when it was opened before).
    void OnReviewClick();
    ReviewPanel* Review() const;

    void OnOpen(const engine::Args& args) override;
    void OnAgainClick();

    // At the end of a room's match: whether its dice were fair, checked here.
    static constexpr const char* DiceLineName = "DiceLine";

protected:
    void OnCreate() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // Only a room's match waits for its revealed seed.
    double UpdateDueIn() const override { return online_ ? 0.25 : Forever; }

private:
    void ShowDiceLine();
    bool online_ = false;
    void Celebrate(engine::Node* banner);
    void ShowSummary();

    engine::Ref<ReviewPanel> review_;
};

}  // namespace screens
