#pragma once

#include "engine/scene/Object.hpp"
#include "engine/scene/Value.hpp"
#include "ui/BaseView.hpp"

namespace match {

class GameManager;

// The full-screen view that holds the board: a match starts when it opens, a win becomes the End state and
// the result pop-up, and a replay starts a new match on the same board.
class GameView : public ui::BaseView {
public:
    engine::Ref<GameManager> gameManager;

    void OnOpen(const engine::Args& args) override;
    void StartMatch();
    void GameOver(const engine::Args& args);
    void AgainGame(const engine::Args& args);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float dt) override;
    bool WantsUpdate() const override { return true; }
};

}  // namespace match
