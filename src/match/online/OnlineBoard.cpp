/*
 * Shows a server-decided match on the local board. Pushed steps queue up and Update plays at most
 * one a call, only while the board waits for remote input; taps go the other way, through a shared
 * list that TakeIntents empties. A step that does not fit drops the queue and leaves a reason,
 * which Attach or Rebuild clears. StateOf turns the server's numbers into the state Rebuild takes.
 */
#include "match/online/OnlineBoard.hpp"

#include "engine/base/Log.hpp"
#include "match/GameManager.hpp"
#include "match/model/MatchModel.hpp"

namespace match {

void OnlineBoard::Attach(GameManager& board, std::optional<int32_t> localSeat) {
    board_ = engine::Ref<GameManager>(&board);
    waiting_.clear();
    outOfStep_.clear();
    intents_->clear();
    // The callback shares ownership of the list and does not capture this object, so a tap that
    // comes after the OnlineBoard is destroyed still writes to live memory.
    board.SetRemote(localSeat, [intents = intents_](const Intent& i) { intents->push_back(i); });
}

bool OnlineBoard::Attached() const {
    return board_.Get() != nullptr;
}

bool OnlineBoard::Rebuild(const model::MatchState& state, const model::RuleSet& rules) {
    GameManager* m = board_.Get();
    if (!m) return false;
    // Cleared before the layout is tried, so a refused state also loses the old steps and reason.
    waiting_.clear();
    outOfStep_.clear();
    if (!m->ShowState(state, rules)) return false;
    m->BeginTurn();
    return true;
}

void OnlineBoard::Update() {
    GameManager* m = board_.Get();
    if (!m || waiting_.empty() || !m->WaitsForRemote()) return;
    const Step step = waiting_.front();
    const model::MatchState& s = m->State();
    const bool rollWaits = s.pips == 0;
    std::string problem;
    if (s.Over())
        problem = "the match on the board is over";
    else if (s.ColorOf(s.seat) != step.color)
        problem = "another seat is to act on the board";
    else if ((step.kind == Step::Kind::Rolled) != rollWaits)
        problem = rollWaits ? "the board waits for a roll" : "the board waits for a move";
    else if (step.kind == Step::Kind::Rolled ? !m->ShowRemoteRoll(step.value) : !m->ShowRemoteMove(step.value))
        problem = "the board refuses the step";
    if (!problem.empty()) {
        engine::Log::Warning("OnlineBoard: " + problem + "; asking for the whole match");
        waiting_.clear();
        outOfStep_ = problem;
        return;
    }
    waiting_.pop_front();
}

std::vector<Intent> OnlineBoard::TakeIntents() {
    std::vector<Intent> out;
    out.swap(*intents_);
    return out;
}

std::optional<model::MatchState> OnlineBoard::StateOf(const std::vector<int32_t>& colors,
                                                      const std::vector<std::array<int32_t, 4>>& steps,
                                                      int32_t colorToAct, int32_t pips, std::optional<int32_t> winner,
                                                      const model::RuleSet& rules) {
    const auto seats = model::Seats::Of(colors);
    if (!seats || steps.size() != colors.size() || pips < 0 || pips > 6) return std::nullopt;
    model::MatchState s = model::MatchModel::Start(*seats, rules, 0, 0);
    s.seat = 0;
    bool found = false;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == colorToAct) {
            s.seat = static_cast<uint8_t>(i);
            found = true;
        }
        for (int32_t p = 0; p < model::MatchState::PiecesPerSeat; ++p) {
            const int32_t step = steps[i][static_cast<size_t>(p)];
            if (step < 0 || step > 57) return std::nullopt;
            s.steps[i * model::MatchState::PiecesPerSeat + static_cast<size_t>(p)] = static_cast<uint8_t>(step);
        }
    }
    // Once there is a winner, a colour to act that no seat has is accepted, and seat 0 stays set.
    if (!found && !winner) return std::nullopt;
    s.pips = static_cast<uint8_t>(pips);
    if (winner)
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == *winner) s.winner = static_cast<int8_t>(i);
    // Relies on Start leaving the winner negative, so a winning colour that no seat has is
    // refused.
    if (winner && s.winner < 0) return std::nullopt;
    if (!model::MatchModel::Problem(s, rules).empty()) return std::nullopt;
    return s;
}

}  // namespace match
