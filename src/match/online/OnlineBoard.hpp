#pragma once

#include <cstdint>
#include <deque>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "match/flow/TurnFlow.hpp"
#include "match/model/MatchState.hpp"
#include "match/model/RuleSet.hpp"

namespace match {

class GameManager;

// The board of a match decided by a server: the person's taps become intents to send, and what the server says
// happened is shown through the board's own roll and move, one at a time, each when the last has finished
// animating. Nothing here plays a seat by itself.
class OnlineBoard {
public:
    struct Step {
        enum class Kind : uint8_t { Rolled, Moved };
        Kind kind = Kind::Rolled;
        int32_t color = 0;  // who rolled or moved
        int32_t value = 0;  // Rolled: the pips; Moved: the piece
    };

    // The board follows the server from now on; `localSeat` is the seat tapped here (none: watching).
    void Attach(GameManager& board, std::optional<int32_t> localSeat);
    bool Attached() const;
    // The match as the server holds it: laid out at once, waiting steps dropped. False when it does not fit.
    [[nodiscard]] bool Rebuild(const model::MatchState& state, const model::RuleSet& rules);
    void Push(const Step& step) { waiting_.push_back(step); }
    size_t Waiting() const { return waiting_.size(); }
    // Called every frame: shows the next step when the board has finished the last. A step that does not fit
    // the board (another seat's, a piece that may not move) drops the rest and is reported by OutOfStep.
    void Update();
    // The board and the server disagree: the screen asks for the whole state again.
    bool OutOfStep() const { return !outOfStep_.empty(); }
    const std::string& OutOfStepReason() const { return outOfStep_; }
    // Intents made by the local person's taps since the last call, in order.
    std::vector<Intent> TakeIntents();

    // The server's view of a match as a model state: seat colours in turn order, each seat's four steps, the seat
    // to act, the roll waiting (0: none) and the winner's colour. None when it is not a sound match.
    static std::optional<model::MatchState> StateOf(const std::vector<int32_t>& colors,
                                                    const std::vector<std::array<int32_t, 4>>& steps,
                                                    int32_t colorToAct, int32_t pips, std::optional<int32_t> winner,
                                                    const model::RuleSet& rules);

private:
    engine::Ref<GameManager> board_;
    std::deque<Step> waiting_;
    std::shared_ptr<std::vector<Intent>> intents_ = std::make_shared<std::vector<Intent>>();
    std::string outOfStep_;
};

}  // namespace match
