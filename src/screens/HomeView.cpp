#include "screens/HomeView.hpp"

#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/CommonUtils.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/time/Task.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "match/GameView.hpp"
#include "match/record/MatchRecorder.hpp"
#include "match/setup/CurrentTable.hpp"
#include "engine/tween/TweenManager.hpp"
#include "screens/online/OnlinePlay.hpp"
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
    if (engine::Node* table = tableBtn.Get())
        BindButton(
            table, [this] { OnTableClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* online = onlineBtn.Get())
        BindButton(
            online, [this] { OnOnlineClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    TableChanged({});
    ShowSavedMatch();
    engine::Node* main = hasSaved_ && continueBtn.Get() ? continueBtn.Get() : button;
    if (engine::Node* pulse = main->Child(0)) core::CommonUtils::PulseScale(pulse);
    // Home again after a room: its connection goes (a seat stays its person's, the token takes it back).
    if (screens::OnlinePlay::Room() && !screens::OnlinePlay::Room()->OnBoard()) screens::OnlinePlay::Leave();
    // Reloaded (or restarted) in the middle of a room: back into it with the seat kept for this tab or game.
    if (OnlinePlay::Resume() && ui::UIManager::inst) {
        ui::UIManager::inst->OpenUniDialogAsync("RoomPop", ui::VIEWTYPE::Pop, {});
        return;
    }
    // Opened by an invite link: straight into that room's waiting room, or the join with the code filled in
    // and the reason it could not go on.
    if (const std::string code = OnlinePlay::TakeInvite(); !code.empty()) {
        std::string sentence;
        if (OnlinePlay::Join(code, "", sentence) && ui::UIManager::inst)
            ui::UIManager::inst->OpenUniDialogAsync("RoomPop", ui::VIEWTYPE::Pop, {});
        else
            OnOnlineClick(code);
    }
}

namespace {

// Trades the looks of two buttons (place, size, colours, label size), each keeping its words and its action.
void TradeLooks(engine::Node* a, engine::Node* b) {
    auto* ra = a->GetComponent<engine::LayoutRect>();
    auto* rb = b->GetComponent<engine::LayoutRect>();
    if (!ra || !rb) return;
    const engine::Vec2 size = ra->size, at = ra->AnchoredPosition();
    ra->size = rb->size.Get();
    ra->SetAnchoredPosition(rb->AnchoredPosition());
    rb->size = size;
    rb->SetAnchoredPosition(at);
    engine::Node* bodyA = a->FindChild("Body");
    engine::Node* bodyB = b->FindChild("Body");
    if (!bodyA || !bodyB) return;
    auto swapColor = [](engine::Node* x, engine::Node* y) {
        auto* ix = x ? x->GetComponent<engine::Image>() : nullptr;
        auto* iy = y ? y->GetComponent<engine::Image>() : nullptr;
        if (!ix || !iy) return;
        const engine::Color c = ix->color;
        ix->color = iy->color.Get();
        iy->color = c;
    };
    swapColor(bodyA, bodyB);
    swapColor(bodyA->FindChild("Face"), bodyB->FindChild("Face"));
    engine::Node* la = bodyA->FindChild("Label");
    engine::Node* lb = bodyB->FindChild("Label");
    auto* ta = la ? la->GetComponent<engine::Text>() : nullptr;
    auto* tb = lb ? lb->GetComponent<engine::Text>() : nullptr;
    if (!ta || !tb) return;
    const float font = ta->fontSize;
    const engine::Color ink = ta->color;
    ta->fontSize = tb->fontSize.Get();
    ta->color = tb->color.Get();
    tb->fontSize = font;
    tb->color = ink;
}

}  // namespace

void HomeView::ShowSavedMatch() {
    engine::Engine& engine = engine::Engine::Get();
    match::RecordStore store(engine.GetPrefs().File().parent_path(), &engine.Saves());
    const auto saved = match::MatchRecorder::LoadSaved(store);
    hasSaved_ = saved.journal.has_value();
    if (engine::Node* b = continueBtn.Get()) {
        b->SetActive(hasSaved_);
        if (hasSaved_) {
            BindButton(
                b, [this] { OnContinueClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
            // A match waiting is what a player most likely came back for: Continue is the big button.
            if (engine::Node* start = startBtn.Get()) TradeLooks(b, start);
        }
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

void HomeView::OnOnlineClick(const std::string& code) {
    if (ui::UIManager::inst) ui::UIManager::inst->OpenUniDialogAsync("OnlinePop", ui::VIEWTYPE::Pop, {code});
}

void HomeView::TableChanged(const engine::Args&) {
    if (engine::Text* line = tableLine.Get()) line->text = match::CurrentTable::Get().Summary();
}

void HomeView::OnStartClick() {
    if (!ui::UIManager::inst) return;
    // A new match takes the saved one's place: asked first.
    if (hasSaved_) {
        ui::UIManager::inst->OpenUniDialogAsync("NewMatchPop", ui::VIEWTYPE::Pop, {});
        return;
    }
    if (engine::Node* button = startBtn.Get())
        if (engine::Node* pulse = button->Child(0)) engine::Engine::Get().Tweens().KillTarget(pulse, false);
    ui::UIManager::inst->EnterView("GameView", {});
}

}  // namespace screens
