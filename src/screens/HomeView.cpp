#include "screens/HomeView.hpp"

#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/CommonUtils.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameView.hpp"
#include "match/record/MatchRecorder.hpp"
#include "match/setup/CurrentTable.hpp"
#include "engine/tween/TweenManager.hpp"
#include "ui/UIManager.hpp"

namespace screens {

LUDO_PRELOAD_EVENTS(HomeView, {core::events::TableChanged, &HomeView::TableChanged});

void HomeView::OnEnable() {
    ui::BaseView::OnEnable();
    RegisterEvents();
}

void HomeView::OnDisable() {
    UnregisterEvents();
    ui::BaseView::OnDisable();
}

void HomeView::OnCreate() {
    ui::BaseView::OnCreate();
    engine::Node* button = startBtn.Get();
    if (!button) {
        engine::Log::Error(engine::Format("HomeView \"{0}\": startBtn is not set", {GetNode()->Name()}));
        return;
    }
    BindButton(
        button, [this] { OnStartClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* pulse = button->Child(0)) core::CommonUtils::PulseScale(pulse);
    if (engine::Node* table = tableBtn.Get())
        BindButton(
            table, [this] { OnTableClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    TableChanged({});
    ShowSavedMatch();
}

void HomeView::ShowSavedMatch() {
    match::RecordStore store(engine::Engine::Get().GetPrefs().File().parent_path());
    const auto saved = match::MatchRecorder::LoadSaved(store);
    if (engine::Node* b = continueBtn.Get()) {
        b->SetActive(saved.journal.has_value());
        if (saved.journal)
            BindButton(
                b, [this] { OnContinueClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    }
    if (engine::Text* line = savedLine.Get())
        line->text = saved.loaded.setAside     ? std::string(match::RecordStore::SetAsideMessage)
                     : saved.loaded.unreadable ? std::string(match::RecordStore::UnreadMessage)
                                               : std::string();
}

void HomeView::OnContinueClick() {
    if (ui::UIManager::inst) ui::UIManager::inst->EnterView("GameView", {std::string(match::GameView::ContinueArg)});
}

void HomeView::OnTableClick() {
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("TablePop", ui::VIEWTYPE::Pop, {});
}

void HomeView::TableChanged(const engine::Args&) {
    if (engine::Text* line = tableLine.Get()) line->text = match::CurrentTable::Get().Summary();
}

void HomeView::OnStartClick() {
    if (engine::Node* button = startBtn.Get())
        if (engine::Node* pulse = button->Child(0)) engine::Engine::Get().Tweens().KillTarget(pulse, false);
    if (ui::UIManager::inst) ui::UIManager::inst->EnterView("GameView", {});
}

}  // namespace screens
