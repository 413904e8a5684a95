#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Audio.hpp"
#include "engine/Engine.hpp"
#include "match/GameData.hpp"
#include "support/TestEngine.hpp"

namespace match {
class GameManager;
class GameView;
class Piece;
}  // namespace match

namespace matchtest {

// The game's table for tests: a UI manager with its layers and audio nodes, the real board template, a
// stand-in result pop-up and silent sounds, all in a temporary assets folder, on the virtual clock.
// Taps go through the real pointer dispatch.
class MatchTable {
public:
    // `editBoard` may change the board template's text first (bad layouts).
    explicit MatchTable(float step = 1.0f / 60.0f, const std::function<void(std::string&)>& editBoard = {});
    // Over a data folder of the caller's, kept when the table goes (a game quit and started again).
    MatchTable(float step, const std::filesystem::path& dataDir);
    ~MatchTable();
    MatchTable(const MatchTable&) = delete;
    MatchTable& operator=(const MatchTable&) = delete;

    engine::Engine& Engine() { return engine_->Get(); }
    float step;
    void Frames(int count);
    void Run(double seconds);
    // Frames until `done` holds; false when `seconds` of game time pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60);

    // Enters "GameView" through the UI manager and plays its opening; the match has been set up.
    match::GameView* EnterGame();
    // Leaves for the (stand-in) home view, which destroys the game view and its board.
    void LeaveForHome();
    match::GameView* View() const;
    match::GameManager* Manager() const;
    match::Piece* PieceOf(match::ColorEnum color, int index) const;
    std::vector<match::Piece*> AllPieces() const;  // in the board's list order
    std::vector<match::Piece*> Highlighted() const;

    // The die waits for a tap in the seat's corner.
    bool WaitingForRoll() const;
    bool Choosing() const { return !Highlighted().empty(); }
    bool Over() const;
    // Taps the die (forcing the face when given) and plays until pieces are highlighted, the die waits
    // again or the match is over.
    void Roll(std::optional<int32_t> face = std::nullopt);
    // Taps a piece and plays until the die waits again or the match is over.
    void Move(match::Piece* piece);
    // Taps without playing on.
    void Tap(const engine::Node* node);

    // Puts a piece on its route at `step` (0 its yard, 57 a resting spot): the match state is changed and
    // shown again, as a position laid out by hand.
    void Place(match::Piece* piece, int32_t step);
    // Pieces of the named seat after Roll(face) until the die waits for `color` to roll.
    void TurnTo(match::ColorEnum color);

    size_t Played(const std::string& clip) const;  // one-shot plays of "Audios/<clip>"
    void ClearSounds();
    size_t OpenPops() const;  // pop-ups in the pop layer
    // What the result pop-up's replay button does: "AgainGame", then the pop-up closes.
    void Replay();

private:
    void Build(const std::function<void(std::string&)>& editBoard, const std::filesystem::path& dataDir);
    testing_support::TempDir assets_;
    std::unique_ptr<testing_support::TestEngine> engine_;
    engine::Node* canvas_ = nullptr;
    engine::Node* view_ = nullptr;
};

// The step a piece of the live board is shown on, and its cell (none in the yard).
int32_t StepOf(const match::Piece* piece);
std::optional<int32_t> CellOf(const match::Piece* piece);

}  // namespace matchtest
