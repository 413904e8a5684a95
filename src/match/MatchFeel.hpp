#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "match/BoardEffects.hpp"
#include "match/GameData.hpp"
#include "match/SeatPanels.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class GameManager;
class Piece;

// What the board shows beside the turn flow, never in its way: the seat panels, the die's waiting look, the
// line near the die ("Your turn", "Red's turn", "Roll again", "No move", "Three sixes: turn lost"), the last
// move's trail, captured pieces flying home, bursts, the colour-blind marks, the roll and six sounds, the dice
// counts, and the mend of a piece left alone when a stack breaks. The controller tells it what happened; it
// changes no timing of the turn.
class MatchFeel : public ui::BaseComponent {
public:
    engine::Ref<GameManager> gameManager;

    // A new match is laid out: panels for its table, effects cleared, marks as the setting says.
    void MatchStarts();
    void TurnBegins(ColorEnum color);
    void RollStarts();
    void Rolled(const model::RollOutcome& roll, ColorEnum color);
    // Before the walk: the pieces the mover leaves behind on its cell.
    void MoveStarts(const model::Outcome& move, const model::MatchState& after);
    void MoveLanded(const model::Outcome& move);
    // The pieces the roll lets move, in turn order: on a shared cell the first of them also answers a tap
    // anywhere on the cell.
    void PiecesLit(const std::vector<Piece*>& lit);

    const SeatPanels& Panels() const { return panels_; }
    const BoardEffects& Effects() const { return effects_; }
    // Shows or hides the colour-blind marks on the board and the panels.
    void ShowMarks(bool on);
    // Listener of "ColorBlindChanged".
    void ColorBlindChanged(const engine::Args& args);

    // The line near the die, empty when none shows.
    std::string Line() const;
    // The die shows a blank, dimmed face: it waits for its roll.
    bool DieWaiting() const;

    static constexpr const char* WaitingName = "Waiting";
    static constexpr const char* LineName = "TurnLine";

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The screen turned: the panels are built again for the board's new place, the die goes to its new corner.
    void OnCanvasChanged() override;
    void OnUpdate(float dt) override { effects_.Update(dt); }
    bool WantsUpdate() const override { return true; }
    double UpdateDueIn() const override { return effects_.Running() ? 0 : Forever; }

private:
    void Say(const std::string& text);
    void RefreshPanels();
    std::string TurnLine(ColorEnum color) const;
    engine::Node* Die() const;
    engine::Node* EnsureLine();
    void ShowWaiting(bool on);

    engine::Ref<engine::Node> line_;
    SeatPanels panels_;
    BoardEffects effects_;
    bool marks_ = false;
};

}  // namespace match
