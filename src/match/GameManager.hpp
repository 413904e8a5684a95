#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Math.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "match/GameData.hpp"
#include "match/BoardPlacer.hpp"
#include "match/LudoPlayerData.hpp"
#include "match/MatchFeel.hpp"
#include "match/PieceData.hpp"
#include "match/Rules.hpp"
#include "match/ComputerTurns.hpp"
#include "match/model/MatchModel.hpp"
#include "match/setup/Table.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class MatchFeel;
class Piece;

// The match controller on the board: it shows the match the model plays. The model decides every roll and
// move (which pieces breathe, where a piece walks, who is captured, who rolls next, who won); the controller
// keeps the state value, animates each decision and waits for taps. The turn loop is driven by taps, delayed
// calls and animation completions only.
class GameManager : public ui::BaseComponent {
    friend class BoardPlacer;  // builds the seats and lays out the board for the controller
    friend class PieceWalk;    // walks and lands the move in progress
    friend class ComputerPlay;  // paces a computer seat's turn

public:
    // ---- layout
    engine::Ref<engine::Node> pieceLayer;  // parent of the piece nodes; child order is drawing order
    engine::Ref<engine::Node> path;        // ring anchors "0".."51"
    engine::Ref<engine::Node> dice;        // child 0 holds the six faces
    engine::Ref<engine::Node> arrow;
    engine::Ref<engine::Node> dicePos;                    // the die's corner for each colour
    std::vector<engine::Ref<engine::Node>> endPath;       // per colour: "52".."57", child 2 the resting spots
    std::vector<engine::Ref<engine::Node>> pieceNodeArr;  // four per colour, grouped by seat

    // ---- turn state
    int32_t needToGoStep = 0;
    int32_t currDiceIndex = 0;  // face of the last roll: pips - 1
    int32_t baseNum = 1;        // direction of the next step
    std::vector<LudoPlayerData> ludoPlayData;

    // ---- board constants
    const std::array<int32_t, 4> StartIndex = Rules::StartIndex;
    const std::array<int32_t, 4> SafeIndex = Rules::SafeIndex;
    const int32_t TurnStep = Rules::TurnStep;
    const int32_t EndStep = Rules::EndStep;
    const engine::Vec2 CellSize{41, 41};

    int32_t CurrPlayerIndex() const { return currPlayerIndex; }
    // Values past the last seat wrap to the first.
    void SetCurrPlayerIndex(int32_t v);
    bool CanRollDice() const { return canRollDice; }
    // Also switches the die's button, so a die that may not roll ignores taps.
    void SetCanRollDice(bool on) {
        canRollDice = on;
        if (auto* b = diceButton_.Get()) b->interactable = on;
    }

    // Sets up the seats and pieces (or refreshes them on a replay) and begins the first turn 1 s later.
    void StartGame();

    // One step of the move in progress on `pieceData`; the local position the piece goes to.
    engine::Vec3 GetTargetPos(PieceData& pieceData, ColorEnum color);
    // The local position of cell `index`; colorIndex picks the home column above 51.
    engine::Vec3 GetPathPositon(int index, int colorIndex) {
        return BoardPlacer(*this).CellPosition(index, colorIndex);
    }

    void DealCurrRound(const engine::Args& args);
    // -1 rolls at random; 0..5 shows that face.
    void RollDice(int riceNum);
    void DealPlayerOperation();
    void DealPiece(const engine::Args& args);
    void PieceMove(Piece* pieceCom);
    void DealNeedToGo(const engine::Args& args);
    // True when the piece's seat has now finished all four.
    bool TweenArrivalEnd(Piece* pieceCom);
    // Captures and stacking on the cell where the move in progress ended.
    void EatPiece(Piece* piece);
    void GameEnd(const engine::Args& args);
    // The per-frame hook of the game view; the match advances only through events, so it does nothing.
    void Tick(float dt) { (void)dt; }

    // The computer seat's pick for the last roll, or null when nothing may move. No seat uses it yet.
    Piece* ChooseComputerPiece();

    // ---- the table
    // Who sits at the next match (StartGame): its colours are the seats, the computer plays its computer
    // seats by itself. Without one, four people.
    void SetTable(const Table& table) { nextTable_ = table; }
    const Table& GetTable() const { return table_; }
    bool ComputerTurn() const { return computer_.Plays(state_.seat) && !state_.Over(); }

    // ---- the match as a value
    const model::MatchState& State() const { return state_; }
    const model::RuleSet& RuleOptions() const { return rules_; }
    // The rules of the next match (StartGame); the one in progress keeps its own.
    void SetRuleOptions(const model::RuleSet& rules) { nextRules_ = rules; }
    // Told of every roll as the die shows it, and of every move when it is decided (before the walk) and
    // when it has landed (after captures and stacking).
    std::function<void(const model::RollOutcome&)> onRolled;
    // What the board shows beside the turn flow; created with the controller.
    MatchFeel* Feel() const { return feel_.Get(); }
    std::function<void(const model::Outcome&)> onMoveStarted;
    std::function<void(const model::Outcome&)> onMoveEnded;
    // Puts every piece where `state` says at once (yards, cells, stacks, resting spots) and makes it the
    // match in progress; the next turn (DealCurrRound) begins from it, with its waiting roll if it has one.
    // False, changing nothing, for a state that does not fit this table or has a problem.
    [[nodiscard]] bool ShowState(const model::MatchState& state, const model::RuleSet& rules);
    // Nothing moves: the die waits for its tap or the highlighted pieces for theirs.
    bool WaitingForTap() const { return canRollDice || choosing_; }

    // ---- automation
    // Whether a roll whose moves all give one board may move by itself (as the setting says); off while a
    // record is played back, which names the very piece each move took.
    bool movesAlone = true;
    // The next tap on the die shows this face (0..5) instead of a random one; nullopt turns it off.
    void ForceNextFace(std::optional<int32_t> face) { forcedFace_ = face; }
    std::optional<int32_t> ForcedFace() const { return forcedFace_; }
    // The seat to play, or null before the first setup.
    const LudoPlayerData* CurrentSeat() const;
    SeatPieceList SeatPieces(const LudoPlayerData& seat) const;
    // The live controller most recently created, or null.
    static GameManager* Live();

protected:
    void OnCreate() override;
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnDestroy() override;

private:
    void ResetDice();
    // The seats of the table's colours (or the two-seat filter of the game type).
    bool InitPieceData();
    void SortPiece() { BoardPlacer(*this).Sort(); }
    PieceData CreatePieceData(engine::Node* node) { return PieceData{node, std::nullopt, 0, node->LocalPosition()}; }
    LudoPlayerData CreateLudoPlayerData(ColorEnum color) { return LudoPlayerData{color, {}}; }
    void ShowFace(int32_t face) { BoardPlacer(*this).ShowFace(face); }

    int32_t currPlayerIndex = 0;
    bool canRollDice = true;
    // A roll in progress, for its own callbacks.
    engine::Ref<engine::Node> diceParents;
    int32_t diceIndex = 0;
    int32_t riceNum = -1;
    int32_t arrivalNum = 0;

    engine::Ref<ui::UIButton> diceButton_;
    engine::Ref<MatchFeel> feel_;
    std::optional<int32_t> forcedFace_;

    // A roll asked for by a tap or a computer seat: the forced face when one is set, else a random one.
    void RollTapped();
    // A computer turn's next step, unless the turn it belongs to has been left (a replay, the match's end).
    void ComputerStep(std::function<void()> step, float seconds);

    Table table_ = Table::Seed(), nextTable_ = Table::Seed();
    ComputerTurns computer_;
    uint64_t turnNumber_ = 0;
    uint64_t deals_ = 0;  // turns dealt, so that a pending first deal can tell it came too late
    bool computerMoving_ = false;

    model::RuleSet rules_, nextRules_;
    model::MatchState state_;
    model::RollOutcome roll_;
    model::Outcome move_;
    size_t walked_ = 0;
    bool choosing_ = false;  // the roll's pieces are highlighted
};

}  // namespace match
