#pragma once

#include <memory>

#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseView.hpp"

namespace match {

class GameManager;
class MatchHint;
class MatchRecorder;

// The full-screen view that holds the board: a match starts when it opens, a win becomes the End state and
// the result pop-up, and a replay starts a new match on the same board.
class GameView : public ui::BaseView {
public:
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Node> undoBtn;  // shown at a table with a person while undo is allowed

    // Opened with this text as its first argument, the view continues the recorded match instead.
    static constexpr const char* ContinueArg = "continue";
    // Opened with this one, it plays back the record given to MatchReplay.
    static constexpr const char* ReplayArg = "replay";
    // And with this one, it shows the match of RemoteMatch::Current().
    static constexpr const char* OnlineArg = "online";

    GameView();
    ~GameView() override;

    void OnOpen(const engine::Args& args) override;
    void StartMatch();
    // Puts the recorded match back on the board; a new match when there is none that can be read.
    void ContinueMatch();
    void ReplayMatch();
    void FollowRemote();
    bool Following() const { return remote_; }
    void OnUndoClick();
    MatchRecorder* Recorder() { return recorder_.get(); }
    MatchHint* Hint() const;
    // The skip button: shown while computers play before a person's turn.
    static constexpr const char* SkipName = "SkipBtn";
    engine::Node* SkipButton() const { return skipBtn_.Get(); }
    bool CanSkip() const;
    void GameOver(const engine::Args& args);
    void AgainGame(const engine::Args& args);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
    // A replay moves by the clock; otherwise the updates follow what the frames' events changed.
    double UpdateDueIn() const override { return replaying_ || remote_ ? 0 : Forever; }

private:
    void RefreshUndo();
    void BuildSkip();
    void RefreshSkip();

    std::unique_ptr<MatchRecorder> recorder_;
    engine::Ref<MatchHint> hint_;
    bool replaying_ = false;
    bool remote_ = false;  // the match is decided elsewhere: nothing is recorded, counted or paid here
    engine::Ref<engine::Node> skipBtn_;
    double matchStart_ = 0;  // game time when the match on the board was started or continued
    int undoShown_ = -1;     // what the undo button shows: -1 unknown, 0 hidden, 1 greyed, 2 ready
};

}  // namespace match
