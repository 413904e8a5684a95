#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/Outcome.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class GameManager;
class Piece;

// What the board shows beside the turn flow, never in its way: the die's waiting look, the line near the
// die ("Red's turn", "Roll again", "No move", "Three sixes: turn lost"), the roll and six sounds, the dice
// counts, and the mend of a piece left alone when a stack breaks. The controller tells it what happened;
// it changes no timing of the turn.
class MatchFeel : public ui::BaseComponent {
public:
    engine::Ref<GameManager> gameManager;

    void TurnBegins(ColorEnum color);
    void RollStarts();
    void Rolled(const model::RollOutcome& roll, ColorEnum color);
    // Before the walk: the pieces the mover leaves behind on its cell.
    void MoveStarts(const model::Outcome& move, const model::MatchState& after);
    void MoveLanded(const model::Outcome& move);
    // The pieces the roll lets move, in turn order: on a shared cell the first of them also answers a tap
    // anywhere on the cell.
    void PiecesLit(const std::vector<Piece*>& lit);

    // The line near the die, empty when none shows.
    std::string Line() const;
    // The die shows a blank, dimmed face: it waits for its roll.
    bool DieWaiting() const;

    static constexpr const char* WaitingName = "Waiting";
    static constexpr const char* LineName = "TurnLine";

private:
    void Say(const std::string& text);
    engine::Node* Die() const;
    engine::Node* EnsureLine();
    void ShowWaiting(bool on);

    engine::Ref<engine::Node> line_;
};

}  // namespace match
