#include "screens/GameEntry.hpp"

#include "core/services/AudioManager.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "match/GameView.hpp"
#include "match/record/MatchReplay.hpp"
#include "match/record/RecordStore.hpp"
#include "ui/UIManager.hpp"

namespace screens {

GameEntry* GameEntry::watching = nullptr;

void GameEntry::OnCreate() {
    ui::BaseComponent::OnCreate();
    engine::Engine::Get().SetTargetFrameRate(60);
    core::AudioManager::Init();
    // A match that cannot be written is said on screen for as long as it lasts, not only in the log.
    match::RecordStore::SetSaveWatcher(ShowSaveProblem);
    watching = this;
}

void GameEntry::ShowSaveProblem(const std::string& problem) {
    ui::UIManager* ui = ui::UIManager::inst;
    if (!ui) return;
    if (problem.empty())
        ui->ClearNotice(MatchNoticeKind);
    else
        ui->ShowNotice(MatchNoticeKind, std::string(match::RecordStore::NotSavedMessage));
}

void GameEntry::OnDestroy() {
    // A scene entered again has a new entry by now, whose watcher stays.
    if (watching == this) {
        match::RecordStore::SetSaveWatcher(nullptr);
        watching = nullptr;
    }
    ui::BaseComponent::OnDestroy();
}

void GameEntry::OnStart() {
    ui::BaseComponent::OnStart();
    ui::UIManager* ui = ui::UIManager::inst;
    if (!ui) {
        engine::Log::Error("GameEntry: the scene has no UIManager; nothing to open");
        return;
    }
    // The bar first, so that it already listens to "TopView" when the home view announces itself.
    ui->ShowUIBar("MenuUI", true);
    // A write that failed before this scene began (the scene was entered again) still holds.
    ShowSaveProblem(match::RecordStore::SaveProblem());
    if (match::MatchReplay::Requested())
        ui->EnterView("GameView", {std::string(match::GameView::ReplayArg)});
    else
        ui->EnterView("HomeView", {});
}

void GameEntry::OnUpdate(float dt) {
    ui::BaseComponent::OnUpdate(dt);
    if (logicTimer > 0) {
        logicTimer -= dt;
        return;
    }
    // Added, not reset: an overshoot carries over into the next period.
    logicTimer += 1;
    core::EventCenter::Dispatch(core::events::UpdateLogicTime, {});
}

}  // namespace screens
