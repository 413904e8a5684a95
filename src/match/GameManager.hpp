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
#include "match/BoardPlacer.hpp"
#include "match/GameData.hpp"
#include "match/LudoPlayerData.hpp"
#include "match/MatchFeel.hpp"
#include "match/PieceWalk.hpp"
#include "match/flow/TurnFlow.hpp"
#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"
#include "match/record/RecordedBoard.hpp"
#include "match/setup/Table.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class MatchFeel;
class Piece;

// The match on the board: the board shows the match its turn flow plays. Every roll and move is an intent
// handed to the flow (a person's tap, a computer seat, a replay); the board animates the outcome the flow
// returns and waits for the next tap. Where a piece stands is read from the flow's state, never kept on the
// piece. The turn loop is driven by taps, delayed calls and animation completions only.
class GameManager final : public ui::BaseComponent, public RecordedBoard {
public:
    // ---- layout
    engine::Ref<engine::Node> pieceLayer;  // parent of the piece nodes; child order is drawing order
    engine::Ref<engine::Node> path;        // ring anchors "0".."51"
    engine::Ref<engine::Node> dice;        // child 0 holds the six faces
    engine::Ref<engine::Node> arrow;
    engine::Ref<engine::Node> dicePos;                    // the die's corner for each colour
    std::vector<engine::Ref<engine::Node>> endPath;       // per colour: "52".."57", child 2 the resting spots
    std::vector<engine::Ref<engine::Node>> pieceNodeArr;  // four per colour, grouped by seat

    int32_t currDiceIndex = 0;  // face of the last roll: pips - 1
    std::vector<LudoPlayerData> ludoPlayData;

    // ---- board constants, as the model writes them
    static constexpr const std::array<int32_t, 4>& StartIndex = model::Board::StartCell;
    static constexpr const std::array<int32_t, 4>& SafeIndex = model::Board::SafeCell;
    static constexpr int32_t TurnStep = model::Board::TurnStep;
    static constexpr int32_t EndStep = model::Board::EndStep;
    static constexpr engine::Vec2 CellSize = BoardPlacer::CellSize;

    int32_t CurrPlayerIndex() const { return currPlayerIndex; }
    // Values past the last seat wrap to the first.
    void SetCurrPlayerIndex(int32_t v);
    bool CanRollDice() const { return canRollDice; }
    // Also switches the die's button, so a die that may not roll ignores taps.
    void SetCanRollDice(bool on);

    // Sets up the seats and pieces (or refreshes them on a replay) and begins the first turn 1 s later.
    void StartGame();
    // The local position of cell `index`; colorIndex picks the home column above 51.
    engine::Vec3 GetPathPositon(int index, int colorIndex) const { return Placer().CellPosition(index, colorIndex); }

    // Begins the turn of the seat to act: the die waits, or a roll that already waits is played.
    void DealCurrRound(const engine::Args& args);
    // -1 rolls at random; 0..5 shows that face.
    void RollDice(int riceNum);
    // Plays `piece` with the waiting roll, for a person's tap or a computer's turn; refused (logged) when the
    // flow refuses it.
    void DealPiece(Piece* piece);
    // Listener of "GameEnd".
    void GameEnd(const engine::Args& args);
    // The per-frame hook of the game view; the match advances only through events, so it does nothing.
    void Tick(float dt) { (void)dt; }

    // ---- the table
    // Who sits at the next match (StartGame): its colours are the seats, the computer plays its computer
    // seats by itself. Without one, four people.
    void SetTable(const Table& table) { nextTable_ = table; }
    const Table& GetTable() const { return table_; }
    bool ComputerTurn() const;

    // ---- the match as a value
    const model::MatchState& State() const override;
    // The journal of the match on the board (from a continued position: since it); null before the first setup.
    const MatchJournal* Journal() const { return flow_ ? &flow_->Journal() : nullptr; }
    const model::RuleSet& RuleOptions() const override { return rules_; }
    // The rules of the next match (StartGame); the one in progress keeps its own.
    void SetRuleOptions(const model::RuleSet& rules) { nextRules_ = rules; }
    // What the board shows beside the turn flow; created with the controller.
    MatchFeel* Feel() const { return feel_.Get(); }
    // Puts every piece where `state` says at once (yards, cells, stacks, resting spots) and makes it the
    // match in progress; the next turn (DealCurrRound) begins from it, with its waiting roll if it has one.
    // False, changing nothing, for a state that does not fit this table or has a problem.
    [[nodiscard]] bool ShowState(const model::MatchState& state, const model::RuleSet& rules) override;
    // Nothing moves: the die waits for its tap or the highlighted pieces for theirs.
    bool WaitingForTap() const override { return canRollDice || choosing_; }
    void BeginTurn() override { DealCurrRound({}); }
    void Roll(std::optional<int32_t> forcedPips) override { RollDice(forcedPips ? *forcedPips - 1 : -1); }
    bool Move(int32_t piece) override;
    // The step a piece is shown on: where the state puts it, or the step its walk has reached.
    int32_t ShownStep(const Piece& piece) const;

    // The board's nodes and seats, for whoever lays something out on them.
    BoardPlacer Placer() const;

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

    // ---- a match another machine decides
    // From now on the board only shows what it is told: a tap of the local seat (none: a watcher) becomes an
    // intent handed to `send`, and no seat rolls or moves until ShowRemoteRoll/ShowRemoteMove say it did.
    void SetRemote(std::optional<int32_t> localSeat, std::function<void(const Intent&)> send);
    bool Remote() const { return remote_; }
    std::optional<int32_t> LocalSeat() const { return localSeat_; }
    // The board has shown everything it was told and waits for the next roll or move decided elsewhere.
    bool WaitsForRemote() const { return remote_ && waitsRemote_; }
    // The seat to act rolled `pips` (1..6) / moved `piece`: shown with the usual animations. False when the
    // board is not waiting for it or the match refuses it.
    bool ShowRemoteRoll(int32_t pips);
    bool ShowRemoteMove(int32_t piece);

protected:
    void OnCreate() override;
    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnDestroy() override;

private:
    void ResetDice();
    // Asks the flow; what it decides is shown.
    void Play(const Intent& intent);
    void ShowRolled(const model::RollOutcome& roll);
    void ShowMoved(const model::Outcome& move);
    // The roll's pieces lit for a person, the computer's choice marked, or the turn passed.
    void DealPlayerOperation();
    void MarkComputerChoice();
    // The walk has ended: captures, the stack or the resting spot, then the next turn.
    void Landed();
    // True when the mover's seat has now finished all four.
    bool Finish(Piece* piece);
    // A roll asked for by a tap or a computer seat: the forced face when one is set, else a random one.
    void RollTapped();
    // A computer turn's next step, unless the turn it belongs to has been left (a replay, the match's end).
    void ComputerStep(std::function<void()> step, float seconds);

    int32_t currPlayerIndex = 0;
    bool canRollDice = true;
    engine::Ref<ui::UIButton> diceButton_;
    engine::Ref<MatchFeel> feel_;
    std::optional<int32_t> forcedFace_;

    Table table_ = Table::Seed(), nextTable_ = Table::Seed();
    uint64_t turnNumber_ = 0;
    uint64_t deals_ = 0;  // turns dealt, so that a pending first deal can tell it came too late
    model::RuleSet rules_, nextRules_;
    std::optional<TurnFlow> flow_;
    model::RollOutcome roll_;
    model::Outcome move_;
    PieceWalk walk_;
    bool choosing_ = false;  // the roll's pieces are highlighted

    bool remote_ = false;
    bool waitsRemote_ = false;  // remote: the board waits for the next outcome
    bool applying_ = false;     // remote: an outcome is being shown, so the flow plays it
    std::optional<int32_t> localSeat_;
    std::function<void(const Intent&)> send_;
};

}  // namespace match
