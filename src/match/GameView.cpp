#include "match/GameView.hpp"

#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "engine/time/Task.hpp"
#include "match/DiceStats.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/MatchHint.hpp"
#include "match/MatchKeys.hpp"
#include "match/MatchResult.hpp"
#include "match/PlayerRecords.hpp"
#include "match/WinGold.hpp"
#include "match/looks/LookPainter.hpp"
#include "match/record/MatchJournal.hpp"
#include "match/record/MatchRecorder.hpp"
#include "match/online/RemoteMatch.hpp"
#include "match/record/MatchReplay.hpp"
#include "match/setup/CurrentTable.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIManager.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(GameView, {core::events::GameOver, &GameView::GameOver},
                    {core::events::AgainGame, &GameView::AgainGame});

GameView::GameView() = default;
GameView::~GameView() = default;

MatchHint* GameView::Hint() const {
    return hint_.Get();
}

void GameView::OnCreate() {
    BaseView::OnCreate();
    hint_ = GetNode()->AddComponent<MatchHint>();
    hint_->gameManager = gameManager;
    auto* keys = GetNode()->AddComponent<MatchKeys>();
    keys->gameManager = gameManager;
    keys->hint = hint_;
    if (GameManager* m = gameManager.Get()) m->GetNode()->AddComponent<LookPainter>();
    engine::Engine& engine = engine::Engine::Get();
    recorder_ = std::make_unique<MatchRecorder>(engine.GetPrefs().File().parent_path(), &engine.Saves());
    if (engine::Node* b = undoBtn.Get()) {
        BindButton(
            b, [this] { OnUndoClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
        b->SetActive(false);
        undoShown_ = 0;
    }
    BuildSkip();
}

// Below the undo button: shown while computers play at a table with a person, it plays their turns at once
// up to the person's next one.
void GameView::BuildSkip() {
    engine::Node* b = GetNode()->AddChild(SkipName);
    b->SetLocalPosition({800, -150, 0});
    b->AddComponent<engine::LayoutRect>()->size = {220, 110};
    auto* edge = b->AddComponent<engine::Image>();
    edge->shape = engine::Shape::RoundRect;
    edge->radius = 30;
    edge->color = engine::Color{0x90 / 255.0f, 0xA4 / 255.0f, 0xAE / 255.0f, 1};
    engine::Node* face = b->AddChild("Face");
    face->SetLocalPosition({0, 3, 0});
    face->AddComponent<engine::LayoutRect>()->size = {220, 104};
    auto* white = face->AddComponent<engine::Image>();
    white->shape = engine::Shape::RoundRect;
    white->radius = 30;
    white->raycastTarget = false;
    engine::Node* label = b->AddChild("Label");
    label->SetLocalPosition({0, 3, 0});
    label->AddComponent<engine::LayoutRect>()->size = {220, 104};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "SKIP";
    text->fontSize = 44;
    text->bold = true;
    text->color = engine::Color{0x26 / 255.0f, 0x32 / 255.0f, 0x38 / 255.0f, 1};
    BindButton(
        b, [] { GameSpeed::SetSkipping(true); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    b->SetActive(false);
    skipBtn_ = b;
}

bool GameView::CanSkip() const {
    const GameManager* m = gameManager.Get();
    return m && !replaying_ && m->ComputerTurn() && m->GetTable().People() > 0 && !GameSpeed::Skipping() &&
           GameSpeed::Current() != GameSpeed::Speed::Instant;
}

void GameView::RefreshSkip() {
    engine::Node* b = skipBtn_.Get();
    if (!b) return;
    const bool shown = CanSkip();
    if (b->ActiveSelf() != shown) b->SetActive(shown);
}

void GameView::OnEnable() { RegisterEvents(); }
void GameView::OnDisable() { UnregisterEvents(); }

void GameView::OnOpen(const engine::Args& args) {
    BaseView::OnOpen(args);
    const std::string* what = args.empty() ? nullptr : engine::AsString(args[0]);
    if (what && *what == ContinueArg) {
        ContinueMatch();
    } else if (what && *what == ReplayArg) {
        ReplayMatch();
    } else if (what && *what == OnlineArg) {
        FollowRemote();
    } else {
        // Entering the game seats the current table; a replay keeps the board's table and rules.
        if (GameManager* m = gameManager.Get()) {
            const Table& table = CurrentTable::Get();
            m->SetTable(table);
            m->SetRuleOptions(table.rules);
        }
        StartMatch();
    }
}

void GameView::StartMatch() {
    GameManager* m = gameManager.Get();
    if (!m) {
        engine::Log::Error("GameView: no GameManager on the board; no match starts");
        return;
    }
    DiceStats::Instance().StartMatch();
    m->movesAlone = true;
    m->StartGame();
    recorder_->Begin(*m, m->GetTable());
    if (MatchHint* h = hint_.Get()) h->MatchStarts(CurrentTable::Get().hints);
    matchStart_ = engine::Engine::Get().Time();
    GameData::Instance()->SetState(GameState::Start);
    RefreshUndo();
}

void GameView::ContinueMatch() {
    GameManager* m = gameManager.Get();
    if (!m) {
        engine::Log::Error("GameView: no GameManager on the board; no match continues");
        return;
    }
    MatchRecorder::Saved saved = MatchRecorder::LoadSaved(recorder_->Store());
    if (!saved.journal) {
        engine::Log::Warning("GameView: no saved match to continue; a new one starts");
        StartMatch();
        return;
    }
    // The match goes on at its own table and rules, whatever the table of the next new match is.
    match::Table table = *saved.table;
    table.TakeAvatarsFrom(CurrentTable::Get());
    m->SetTable(table);
    m->SetRuleOptions(saved.journal->Rules());
    m->movesAlone = true;
    m->StartGame();
    if (!recorder_->Resume(*m, std::move(*saved.journal))) {
        (void)recorder_->Store().SetAside(recorder_->Store().CurrentFile().string() + " does not fit this board");
        StartMatch();
        return;
    }
    if (const MatchJournal* journal = recorder_->Journal()) DiceStats::Instance().ResumeMatch(*journal);
    // Hints are the player's setting, not the match's: a continued match follows the switch as it stands.
    if (MatchHint* h = hint_.Get()) h->MatchStarts(CurrentTable::Get().hints);
    matchStart_ = engine::Engine::Get().Time();
    GameData::Instance()->SetState(GameState::Start);
    RefreshUndo();
}

void GameView::ReplayMatch() {
    GameManager* m = gameManager.Get();
    if (!m || !MatchReplay::Requested()) {
        engine::Log::Error("GameView: nothing to replay");
        return;
    }
    // A replay is watched, not played: nothing is recorded, and the saved match stays as it is.
    // The record says every move, the computer's too: the board seats nobody who would choose by itself.
    Table watched = MatchReplay::RequestedTable();
    for (Seat& seat : watched.seats) seat.player = SeatPlayer::Person;
    m->SetTable(watched);
    m->SetRuleOptions(watched.rules);
    m->movesAlone = false;
    m->StartGame();
    replaying_ = MatchReplay::Begin(*m);
    if (MatchHint* h = hint_.Get()) h->MatchStarts(false);  // a watched match asks nobody for a move
    GameData::Instance()->SetState(GameState::Start);
}

void GameView::FollowRemote() {
    GameManager* m = gameManager.Get();
    RemoteMatch* remote = RemoteMatch::Current();
    if (!m || !remote) {
        engine::Log::Error("GameView: no match to follow");
        return;
    }
    // Like a replay, the saved local match is never touched: no recorder follows this board.
    const Table seats = remote->SeatTable();
    m->SetTable(seats);
    m->SetRuleOptions(seats.rules);
    m->movesAlone = false;
    m->StartGame();
    // No hints in a room: the other people at it play without them.
    if (MatchHint* h = hint_.Get()) h->MatchStarts(false);
    remote_ = true;
    remote->Begin(*m);
    matchStart_ = engine::Engine::Get().Time();
    GameData::Instance()->SetState(GameState::Start);
}

void GameView::OnUndoClick() {
    GameManager* m = gameManager.Get();
    if (m && recorder_->Undo(*m)) {
        if (MatchFeel* f = m->Feel()) f->Undone();
        RefreshUndo();
    }
}

void GameView::RefreshUndo() {
    engine::Node* b = undoBtn.Get();
    GameManager* m = gameManager.Get();
    if (!b || !m) return;
    const MatchJournal* j = recorder_->Journal();
    bool person = false;
    for (int32_t s = 0; j && s < j->State().SeatCount(); ++s) person = person || !j->SeatIsComputer(s);
    const int shown = !j || !person || !j->Head().allowUndo || j->State().Over() ? 0 : recorder_->CanUndo(*m) ? 2 : 1;
    if (shown == undoShown_) return;
    undoShown_ = shown;
    b->SetActive(shown != 0);
    if (auto* button = b->GetComponent<ui::UIButton>()) button->interactable = shown == 2;
    // Faded while there is nothing a person could take back yet.
    if (auto* fade = b->GetComponent<engine::GroupOpacity>()) fade->alpha = shown == 2 ? 1.0f : 0.4f;
}

void GameView::GameOver(const engine::Args&) {
    GameData* data = GameData::Instance();
    if (data->GetState() == GameState::End) return;
    data->SetState(GameState::End);
    PlaySfx("win", false);
    // The whole match's summary: the recorder's journal holds it from the first move, also after Continue;
    // a watched replay is not recorded and counts on the board's own.
    // No review of an earlier match, whatever happens below.
    MatchResult::Last().record.reset();
    if (const GameManager* m = gameManager.Get()) {
        const MatchJournal* j = recorder_->Journal();
        if (!j || j->State() != m->State()) j = m->Journal();
        if (j) {
            MatchResult::Last() =
                MatchResult::Of(j->State(), j->Tally(), m->GetTable(), engine::Engine::Get().Time() - matchStart_,
                                hint_.Get() ? hint_->Used() : MatchResult::Hints{});
            // Only a record that replays from the start can be looked back on (not one laid out from a position).
            std::string why;
            if (MatchRecord record = j->Record(); MatchJournal::Rebuild(record, why))
                MatchResult::Last().record = std::move(record);
        }
    }
    // Every person at the table has the match in their record; a watched replay counts for no one.
    if (const GameManager* m = gameManager.Get(); m && !replaying_ && !remote_)
        if (const auto seat = m->GetTable().SeatOf(data->winColor)) {
            engine::Prefs& prefs = engine::Engine::Get().GetPrefs();
            PlayerRecords records = PlayerRecords::Read(prefs);
            records.Count(m->GetTable(), *seat, MatchResult::Last().seconds);
            records.Write(prefs);
        }
    // A person who beat the computer is paid by the levels beaten; a watched replay pays nothing.
    if (const GameManager* m = gameManager.Get(); m && !replaying_ && !remote_)
        if (const int32_t gold = WinGold::For(m->GetTable(), data->winColor); gold > 0) data->ChangeGold(gold, true);
    if (ui::UIManager* ui = ui::UIManager::inst)
        ui->OpenUniDialogAsync("SettlementPop", ui::VIEWTYPE::Pop, {});
    else
        engine::Log::Error("GameView: no UIManager to open SettlementPop");
}

void GameView::AgainGame(const engine::Args&) {
    if (remote_) return;  // a room's match is played once; its board never starts a local one
    StartMatch();
}

void GameView::OnDestroy() {
    if (recorder_) recorder_->Detach();
    if (remote_)
        if (RemoteMatch* remote = RemoteMatch::Current()) remote->Leave();
    BaseView::OnDestroy();
}

void GameView::OnUpdate(float dt) {
    GameManager* m = gameManager.Get();
    // A match decided elsewhere still hears from its server after the end (the revealed seed).
    if (m && remote_)
        if (RemoteMatch* remote = RemoteMatch::Current()) remote->Update(*m, dt);
    if (GameData::Instance()->GetState() != GameState::Start) return;
    if (m) m->Tick(dt);
    if (m && replaying_) MatchReplay::Update(*m, dt);
    RefreshUndo();
    RefreshSkip();
}

}  // namespace match
