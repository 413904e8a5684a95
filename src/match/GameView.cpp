#include "match/GameView.hpp"

#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/base/Log.hpp"
#include "match/DiceStats.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchKeys.hpp"
#include "match/setup/CurrentTable.hpp"
#include "ui/UIManager.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(GameView, {core::events::GameOver, &GameView::GameOver},
                    {core::events::AgainGame, &GameView::AgainGame});

void GameView::OnCreate() {
    BaseView::OnCreate();
    GetNode()->AddComponent<MatchKeys>()->gameManager = gameManager;
}

void GameView::OnEnable() { RegisterEvents(); }
void GameView::OnDisable() { UnregisterEvents(); }

void GameView::OnOpen(const engine::Args& args) {
    BaseView::OnOpen(args);
    // Entering the game seats the current table; a replay keeps the board's table and rules.
    if (GameManager* m = gameManager.Get()) {
        const Table& table = CurrentTable::Get();
        m->SetTable(table);
        m->SetRuleOptions(table.rules);
    }
    StartMatch();
}

void GameView::StartMatch() {
    GameManager* m = gameManager.Get();
    if (!m) {
        engine::Log::Error("GameView: no GameManager on the board; no match starts");
        return;
    }
    DiceStats::Instance().StartMatch();
    m->StartGame();
    GameData::Instance()->SetState(GameState::Start);
}

void GameView::GameOver(const engine::Args&) {
    GameData* data = GameData::Instance();
    if (data->GetState() == GameState::End) return;
    data->SetState(GameState::End);
    PlaySfx("win", false);
    if (ui::UIManager* ui = ui::UIManager::inst)
        ui->OpenUniDialogAsync("SettlementPop", ui::VIEWTYPE::Pop, {});
    else
        engine::Log::Error("GameView: no UIManager to open SettlementPop");
}

void GameView::AgainGame(const engine::Args&) { StartMatch(); }

void GameView::OnUpdate(float dt) {
    if (GameData::Instance()->GetState() != GameState::Start) return;
    if (GameManager* m = gameManager.Get()) m->Tick(dt);
}

}  // namespace match
