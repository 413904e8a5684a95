#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/model/MatchState.hpp"
#include "match/players/MoveHint.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

class GameManager;

// The hint on the board: on a person's turn with a real choice of moves, the hint button (or the H key) marks
// the move the expert computer would play, a ring on the piece and one on the cell it would land on, and the
// line near the die says why ("Hint: piece 2, capture"). Asking changes nothing in the match: the expert
// chooses on a copy of the position with the seat's own choice stream. Each seat's hints are counted for the
// match's summary. In a window the expert thinks on a thread of its own, so no frame waits for it.
class MatchHint : public ui::BaseComponent {
public:
    static constexpr const char* ButtonName = "HintBtn";

    engine::Ref<GameManager> gameManager;
    // The expert's budget for a hint (the page's smaller one in a browser).
    players::ExpertPolicy::Budget budget = players::ExpertPolicy::Default();

    // Whether hints are thought out on a thread of their own (a window); else within the frame that asks,
    // which keeps headless runs exact.
    static void SetOffThread(bool on);

    // A new match on the board: counts start again; `on` says whether this match offers hints at all.
    void MatchStarts(bool on);
    bool Enabled() const { return enabled_; }
    // Whether a hint may be asked for now: hints on, a person to move with two or more different moves.
    bool Available() const;
    // Asks for the hint (the button, the H key): false when none may be asked for now.
    bool Ask();
    // The hint on the board, once it is known, for the position it was asked in.
    std::optional<players::MoveHint::Hint> Shown() const;
    bool Thinking() const { return job_ != nullptr; }
    // Hints asked for by seat (the match's seats, as the state numbers them).
    const std::array<int32_t, model::Seats::Max>& Used() const { return used_; }
    engine::Node* Button() const { return button_.Get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // Every frame while the expert thinks; otherwise the button follows what the frames' events changed.
    double UpdateDueIn() const override { return job_ ? 0 : Forever; }

private:
    struct Job {
        model::MatchState state;
        std::atomic<bool> done{false};
        std::optional<players::MoveHint::Hint> hint;
        std::thread thread;
    };
    void BuildButton();
    void Refresh();
    void Finish();
    void ShowMarks(const players::MoveHint::Hint& hint);
    void ClearMarks();
    engine::Node* Ring(const char* name, engine::Node* parent, float size);

    bool enabled_ = false;
    std::array<int32_t, model::Seats::Max> used_{};
    std::unique_ptr<Job> job_;
    std::optional<model::MatchState> shownFor_;
    std::optional<players::MoveHint::Hint> shown_;
    engine::Ref<engine::Node> button_, pieceRing_, targetRing_;
};

}  // namespace match
