/*
 * Runs a match's turn loop on the board, turning taps, computer steps and remote results into
 * intents for the turn flow and animating what it answers. StartGame or ShowState must first
 * create the flow; after that DealCurrRound opens a turn, RollDice flips the die, Play fetches the
 * roll, DealPlayerOperation offers or picks a piece, and DealPiece starts the walk whose end, in
 * Landed, deals again. The flow's state is ahead of the picture: it holds the result of a move as
 * soon as the walk starts. Delayed callbacks therefore compare counters or hold refs before they
 * act.
 */
#include "match/GameManager.hpp"

#include <string>

#include "core/effects/TweenEffects.hpp"
#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/NumUtils.hpp"
#include "core/utils/Random.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "match/BoardSeats.hpp"
#include "match/GameSettings.hpp"
#include "match/GameSpeed.hpp"
#include "match/MatchFeel.hpp"
#include "match/Piece.hpp"
#include "match/record/MatchRecorder.hpp"
#include "ui/UIButton.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(GameManager, {core::events::GameEnd, &GameManager::GameEnd});

namespace {

constexpr float FirstTurnDelay = 1.0f;
constexpr int FaceFlips = 12;
constexpr float FlipInterval = 0.02f;
constexpr float HighlightDelay = 0.5f;
constexpr int32_t Faces = 6;
// Pauses of a computer seat at normal speed, in seconds of game time: before the roll, and while the chosen
// piece is marked, so a person can follow its turn.
constexpr float ComputerRollPause = 0.6f;
constexpr float ComputerMarkPause = 0.7f;

// Kept in order of creation, newest last, which Live relies on. Being a local static, the list is
// built on first use, whatever the initialisation order of other globals.
std::vector<engine::Ref<GameManager>>& LiveManagers() {
    static std::vector<engine::Ref<GameManager>> live;
    return live;
}

// State returns a reference, so it needs an object that outlives the call while there is no flow.
const model::MatchState NoMatch{};

}  // namespace

// ---- lifecycle

void GameManager::OnCreate() {
    LiveManagers().push_back(this);
    diceButton_ = BindButton(
        dice.Get(),
        [this] {
            // The tap asks the field as well as the button, so a click that still gets through
            // cannot start a second roll.
            if (canRollDice) RollTapped();
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // SetCanRollDice may have run before the button existed; the button takes over whatever the
    // field says by now.
    if (auto* b = diceButton_.Get()) b->interactable = canRollDice;
    if (engine::Node* a = arrow.Get()) core::TweenEffects::PlayFloat(a);
    feel_ = GetNode()->AddComponent<MatchFeel>();
    feel_->gameManager = this;
}

void GameManager::OnDestroy() {
    auto& live = LiveManagers();
    // Matches by raw id, which needs no lookup of an object already being torn down. Entries whose
    // object is gone altogether are dropped in the same pass.
    std::erase_if(live,
                  [this](const engine::Ref<GameManager>& r) { return r.RawId() == Id() || !r.GetEvenIfDestroying(); });
}

GameManager* GameManager::Live() {
    auto& live = LiveManagers();
    // Walks from the newest back, passing over refs that no longer resolve.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (GameManager* m = it->Get()) return m;
    return nullptr;
}

BoardPlacer GameManager::Placer() const {
    // Made afresh on each call from the current nodes. It holds pointers to endPath and
    // ludoPlayData, so it must not outlive this manager; the cast is there because this method is
    // const while the placer takes a mutable seat list.
    return BoardPlacer(BoardNodes{GetNode(), pieceLayer.Get(), path.Get(), dice.Get(), dicePos.Get(), &endPath,
                                  const_cast<std::vector<LudoPlayerData>*>(&ludoPlayData)});
}

// ---- properties

void GameManager::SetCurrPlayerIndex(int32_t v) {
    // With four seats, 3 stays 3 and 4 becomes 0. Negative values are stored as they are, and
    // CurrentSeat answers null for them.
    currPlayerIndex = v < static_cast<int32_t>(ludoPlayData.size()) ? v : 0;
}

void GameManager::SetCanRollDice(bool on) {
    canRollDice = on;
    if (auto* b = diceButton_.Get()) b->interactable = on;
}

const LudoPlayerData* GameManager::CurrentSeat() const {
    if (currPlayerIndex < 0 || static_cast<size_t>(currPlayerIndex) >= ludoPlayData.size()) return nullptr;
    return &ludoPlayData[static_cast<size_t>(currPlayerIndex)];
}

// Pieces that no longer resolve are left out, so a position in the result need not equal the
// piece's index in its seat.
SeatPieceList GameManager::SeatPieces(const LudoPlayerData& seat) const {
    SeatPieceList out;
    for (const auto& ref : seat.pieces)
        if (Piece* p = ref.Get()) out.Add(p);
    return out;
}

const model::MatchState& GameManager::State() const {
    return flow_ ? flow_->State() : NoMatch;
}

bool GameManager::ComputerTurn() const {
    return flow_ && !State().Over() && flow_->IsComputer(State().seat);
}

// The walk is asked first because the state already holds the destination. For a piece going from
// step 10 to 14, the state says 14 at once while the walk may have reached only 11. A piece
// without a seat counts as step 0.
int32_t GameManager::ShownStep(const Piece& piece) const {
    const auto ref = Placer().RefOf(piece);
    if (!ref) return 0;
    if (const auto reached = walk_.Reached(*ref)) return *reached;
    return State().Step(ref->seat, ref->piece);
}

// ---- setup

void GameManager::StartGame() {
    // Makes the computer steps still pending from the previous match fail their turn check in
    // ComputerStep.
    ++turnNumber_;
    GameSpeed::SetComputerTurn(false);
    GameSpeed::SetSkipping(false);
    table_ = nextTable_;
    ResetDice();
    std::vector<ColorEnum> colors;
    for (const Seat& seat : table_.seats) colors.push_back(seat.color);
    if (!BoardSeats(Placer().Nodes()).BuildSeats(pieceNodeArr, colors, [this](Piece& p) {
            if (!ComputerTurn()) DealPiece(&p);  // the computer plays its own turn
        }))
        return;  // logged: the board cannot hold a match
    const auto drawn = core::NumUtils::RandomInt(0, static_cast<int32_t>(ludoPlayData.size()));
    SetCurrPlayerIndex(drawn);
    const auto seats = BoardSeats(Placer().Nodes()).Seats();
    if (!seats) return;  // logged
    rules_ = nextRules_;
    const model::MatchState start = model::MatchModel::Start(*seats, rules_, core::Random::FreshSeed(), drawn);
    std::string error;
    auto journal = MatchJournal::Begin(MatchRecorder::HeadOf(table_, start, rules_), error);
    if (!journal) {
        engine::Log::Error("GameManager: the table cannot hold a match: " + error);
        return;
    }
    // From here State() answers for the new match, so placing the pieces has to come after it.
    flow_.emplace(std::move(*journal));
    Placer().PlaceAll(State(), rules_);
    if (MatchFeel* f = feel_.Get()) f->MatchStarts();
    // Dropped when a turn was dealt meanwhile (an undo right after a match is continued): never dealt twice.
    DelayCall(
        [this, dealt = deals_] {
            if (dealt == deals_) DealCurrRound({});
        },
        GameSpeed::Scaled(FirstTurnDelay));
    Placer().Sort();
}

void GameManager::ResetDice() {
    if (engine::Node* d = dice.Get()) d->SetActive(false);
    Placer().ShowFace(0);
    currDiceIndex = 0;
}

// ---- the state on the board

bool GameManager::ShowState(const model::MatchState& state, const model::RuleSet& rules) {
    // All checks run against the arguments before any member changes, which is what lets a refusal
    // leave the board as it was. The first check to fail supplies the logged text, and the later
    // ones are skipped.
    const bool fits = BoardSeats(Placer().Nodes()).Fits(state);
    std::string problem = fits ? model::MatchModel::Problem(state, rules) : "it does not fit this table";
    std::optional<MatchJournal> journal;
    if (problem.empty()) journal = MatchJournal::From(MatchRecorder::HeadOf(table_, state, rules), state, problem);
    if (!journal) {
        engine::Log::Error("GameManager: cannot show the match state: " + problem);
        return false;
    }
    // Pieces lit for the replaced match's roll would otherwise stay tappable on the new position.
    for (const auto& seat : ludoPlayData)
        for (Piece* p : SeatPieces(seat)) p->SetClickable(false);
    choosing_ = false;
    flow_.emplace(std::move(*journal));
    rules_ = rules;
    SetCurrPlayerIndex(state.seat);
    Placer().PlaceAll(State(), rules_);
    return true;
}

// ---- turns

void GameManager::DealCurrRound(const engine::Args&) {
    // Counted before the early return, so any call to deal cancels the first deal that StartGame
    // left pending.
    ++deals_;
    const model::MatchState& s = State();
    if (ludoPlayData.empty() || !flow_ || s.Over()) return;
    SetCurrPlayerIndex(s.seat);
    GameSpeed::SetComputerTurn(ComputerTurn());
    if (!ComputerTurn()) GameSpeed::SetSkipping(false);
    const ColorEnum color = ludoPlayData[static_cast<size_t>(currPlayerIndex)].color;
    Placer().PlaceDie(color);
    if (MatchFeel* f = feel_.Get()) f->TurnBegins(color);
    if (s.pips != 0) {
        // A roll already waits (a continued or undone match): it is shown and played, never rolled again.
        Placer().ShowFace(s.pips - 1);
        currDiceIndex = s.pips - 1;
        SetCanRollDice(false);
        if (engine::Node* a = arrow.Get()) a->SetActive(false);
        // The outcome is rebuilt from the state because the flow is not asked for this roll again.
        // No pass reason is given, so DealPlayerOperation goes on to the choice of a piece instead
        // of dealing another turn.
        roll_ = model::RollOutcome{
            s.seat, s.pips, false, model::MatchModel::LegalMoves(s, rules_), model::PassReason::None, s.seat};
        DealPlayerOperation();
        return;
    }
    // A new number retires the delayed computer steps of earlier turns. The branch above keeps the
    // old number, since it resumes a turn whose roll is already made.
    ++turnNumber_;
    if (remote_) {
        // Only the local seat's die answers a tap; every roll waits for the one decided elsewhere.
        const bool mine = localSeat_ && *localSeat_ == s.seat;
        if (engine::Node* a = arrow.Get()) a->SetActive(mine);
        SetCanRollDice(mine);
        waitsRemote_ = true;
        return;
    }
    if (engine::Node* a = arrow.Get()) a->SetActive(true);
    // A person's tap must not roll for a computer seat; its roll comes from the delayed step
    // below.
    SetCanRollDice(!ComputerTurn());
    if (ComputerTurn()) ComputerStep([this] { RollTapped(); }, ComputerRollPause);
}

void GameManager::RollTapped() {
    if (remote_) {
        SetCanRollDice(false);
        // A watcher has no local seat and sends nothing. The die stays locked until a later deal
        // unlocks it.
        if (localSeat_ && send_) send_(Intent{Intent::Kind::Roll, *localSeat_, -1, std::nullopt});
        return;
    }
    const std::optional<int32_t> face = forcedFace_;
    // Cleared before the roll, so a forced face serves one roll only; -1 then stands for a random
    // one.
    forcedFace_.reset();
    RollDice(face.value_or(-1));
}

void GameManager::ComputerStep(std::function<void()> step, float seconds) {
    // A step planned in turn 7 runs only if the number is still 7 when the delay ends; a restart
    // or a newly dealt turn makes it 8 and the step is dropped.
    const uint64_t turn = turnNumber_;
    DelayCall(
        [this, turn, step = std::move(step)] {
            if (turn == turnNumber_ && !State().Over()) step();
        },
        GameSpeed::Scaled(seconds));
}

void GameManager::RollDice(int riceNum) {
    // Faces count from 0 and pips from 1: face 3 goes to the flow as 4 pips, while -1 becomes an
    // empty option and leaves the draw to the flow.
    if (riceNum < -1 || riceNum >= Faces) {
        engine::Log::Warning("GameManager: no die face " + std::to_string(riceNum) + ", rolling at random");
        riceNum = -1;
    }
    // Locked before the flips start, so a tap during the animation cannot begin another roll.
    SetCanRollDice(false);
    if (engine::Node* a = arrow.Get()) a->SetActive(false);
    if (MatchFeel* f = feel_.Get()) f->RollStarts();
    const bool instant = GameSpeed::Current() == GameSpeed::Speed::Instant;
    // The flow decides when the die lands, so the state changes as the face shows.
    Intent intent{ComputerTurn() ? Intent::Kind::ComputerTurn : Intent::Kind::Roll, -1, -1,
                  riceNum == -1 ? std::nullopt : std::optional(riceNum + 1)};
    Placer().FlipDie(instant ? 0 : FaceFlips, GameSpeed::Scaled(FlipInterval), currDiceIndex,
                     [this, intent] { Play(intent); });
}

void GameManager::Play(const Intent& intent) {
    if (!flow_) return;
    // The state changes here, once the flips are over; the cases below only show the result.
    const FlowResult r = flow_->Handle(intent);
    switch (r.kind) {
        case FlowResult::Kind::Rolled:
            ShowRolled(r.roll);
            return;
        case FlowResult::Kind::Moved:
            ShowMoved(r.move);
            return;
        case FlowResult::Kind::Undone:
            return;
        case FlowResult::Kind::Rejected:
            engine::Log::Warning("GameManager: " + r.reason);
            return;
    }
}

void GameManager::ShowRolled(const model::RollOutcome& roll) {
    // Kept in a member because DealPlayerOperation reads it after the highlight delay.
    roll_ = roll;
    currDiceIndex = roll_.pips - 1;
    Placer().ShowFace(currDiceIndex);
    if (MatchFeel* f = feel_.Get()) f->Rolled(roll_, ludoPlayData[roll_.seat].color);
    if (onRolled) onRolled(roll_);
    DelayCall([this] { DealPlayerOperation(); }, GameSpeed::Scaled(HighlightDelay));
}

void GameManager::DealPlayerOperation() {
    // Tested first, as a passed roll has no piece to offer. DealCurrRound takes the seat to play
    // from the state, not from this roll.
    if (roll_.passed != model::PassReason::None) {
        DealCurrRound({});  // nothing may move: the turn passes at once
        return;
    }
    if (ComputerTurn()) {
        MarkComputerChoice();
        return;
    }
    if (remote_) {
        // The wait for the roll ended in ShowRemoteRoll; this one is for the move, and
        // ShowRemoteMove refuses to act without it.
        waitsRemote_ = true;
        if (!localSeat_ || *localSeat_ != roll_.seat) return;  // another seat's move comes when it is made
    }
    std::vector<Piece*> lit;
    for (uint8_t p : roll_.moves)
        if (Piece* piece = Placer().PieceAt({roll_.seat, p})) {
            piece->SetClickable(true);
            lit.push_back(piece);
        }
    choosing_ = true;
    if (MatchFeel* f = feel_.Get()) f->PiecesLit(lit);
    // When all moves lead to the same board, as with two pieces sharing a cell, it does not matter
    // which is taken, so the first lit one goes.
    if (!lit.empty() && movesAlone && GameSettings::AutoMove() && model::MatchModel::EveryMoveAlike(State(), rules_))
        DealPiece(lit.front());
}

void GameManager::MarkComputerChoice() {
    const int32_t choice = flow_->ComputerChoice();
    Piece* piece = choice < 0 ? nullptr : Placer().PieceAt({roll_.seat, static_cast<uint8_t>(choice)});
    if (!piece) return;
    // Marked like a piece that may move, but no tap takes it.
    piece->SetClickable(true);
    // SetClickable gives the highlight, so only the button is switched off, and that has to come
    // after it.
    if (auto* b = piece->GetNode()->GetComponent<ui::UIButton>()) b->interactable = false;
    // The piece may be destroyed during the pause, so the callback holds a ref and looks it up
    // again.
    engine::Ref<Piece> chosen(piece);
    ComputerStep(
        [this, chosen] {
            Piece* p = chosen.Get();
            if (!p) return;
            p->SetClickable(false);
            DealPiece(p);
        },
        ComputerMarkPause);
}

void GameManager::DealPiece(Piece* piece) {
    const auto ref = piece ? Placer().RefOf(*piece) : std::nullopt;
    // Pieces already home are turned away silently, before the flow is asked.
    if (!ref || !flow_ || State().Step(ref->seat, ref->piece) >= EndStep) return;
    Intent intent{Intent::Kind::Move, ref->seat, ref->piece, std::nullopt};
    // While an outcome is being applied this branch is skipped and the flow plays the move.
    // Otherwise the tap counts only during a choice, for the local seat and on its own turn.
    if (remote_ && !applying_) {
        // A tap asks; the move is shown when it comes back decided.
        if (!choosing_ || !localSeat_ || *localSeat_ != ref->seat || ref->seat != State().seat) return;
        // With the highlights and the choosing flag gone, a second tap cannot send a second intent
        // for the same roll.
        for (const auto& seat : ludoPlayData)
            for (Piece* p : SeatPieces(seat)) p->SetClickable(false);
        choosing_ = false;
        if (send_) send_(intent);
        return;
    }
    if (flow_->IsComputer(ref->seat)) {
        // The computer's own move: the piece it chose, and no other.
        if (flow_->ComputerChoice() != ref->piece) return;
        intent = Intent{Intent::Kind::ComputerTurn, ref->seat, -1, std::nullopt};
    }
    // A copy, because Handle changes the state and may pass the turn to another seat; the clean-up
    // below needs the mover's seat and its old steps.
    const model::MatchState before = State();
    const FlowResult r = flow_->Handle(intent);
    if (r.kind != FlowResult::Kind::Moved) {
        engine::Log::Warning("GameManager: " + piece->GetNode()->Name() + " may not move now");
        return;
    }
    // currPlayerIndex still names the mover, as it changes only when the next turn is dealt.
    // Pieces home before this move are left alone; one that gets home with it is still cleared,
    // since its old step was lower.
    if (const LudoPlayerData* seat = CurrentSeat())
        for (size_t i = 0; i < seat->pieces.size(); ++i)
            if (Piece* p = seat->pieces[i].Get(); p && before.Step(before.seat, static_cast<int32_t>(i)) != EndStep)
                p->SetClickable(false);
    ShowMoved(r.move);
}

bool GameManager::Move(int32_t piece) {
    const model::MatchState& s = State();
    Piece* p = piece < 0 || piece >= model::MatchState::PiecesPerSeat
                   ? nullptr
                   : Placer().PieceAt({s.seat, static_cast<uint8_t>(piece)});
    // True says only that the piece was found and handed on; DealPiece may still refuse it.
    if (!p) return false;
    DealPiece(p);
    return true;
}

void GameManager::SetRemote(std::optional<int32_t> localSeat, std::function<void(const Intent&)> send) {
    remote_ = true;
    localSeat_ = localSeat;
    send_ = std::move(send);
    movesAlone = false;  // a move is the server's to make
}

bool GameManager::ShowRemoteRoll(int32_t pips) {
    if (!remote_ || !waitsRemote_ || !flow_ || !flow_->WaitsForRoll() || pips < 1 || pips > Faces) return false;
    // Cleared before the flips, so a repeated report is refused while the die is turning.
    waitsRemote_ = false;
    RollDice(pips - 1);
    return true;
}

bool GameManager::ShowRemoteMove(int32_t piece) {
    const model::MatchState& s = State();
    if (!remote_ || !waitsRemote_ || !flow_ || s.Over() || s.pips == 0) return false;
    if (piece < 0 || piece >= model::MatchState::PiecesPerSeat) return false;
    // Checked before anything is cleared, so a refused report leaves the choice and the wait in
    // place.
    if (!model::MatchModel::LegalMoves(s, rules_).Contains(piece)) return false;
    Piece* p = Placer().PieceAt({s.seat, static_cast<uint8_t>(piece)});
    if (!p) return false;
    // Has to be cleared before DealPiece: the next deal sets it again, and clearing it afterwards
    // could wipe out that new wait if the walk ended at once.
    waitsRemote_ = false;
    for (const auto& seat : ludoPlayData)
        for (Piece* other : SeatPieces(seat)) other->SetClickable(false);
    choosing_ = false;
    // Set for this one call only, to take DealPiece past the branch that would send the move out
    // again.
    applying_ = true;
    DealPiece(p);
    applying_ = false;
    return true;
}

void GameManager::ShowMoved(const model::Outcome& move) {
    choosing_ = false;
    // Landed works from this copy when the walk ends.
    move_ = move;
    if (MatchFeel* f = feel_.Get()) f->MoveStarts(move_, State());
    if (onMoveStarted) onMoveStarted(move_);
    engine::Ref<GameManager> self(this);
    walk_.Begin(move_, Placer().PieceAt(move_.mover), Placer().Nodes(), [self] {
        // Stopped because the board is going away: no turn continues on it.
        if (GameManager* m = self.Get()) m->Landed();
    });
}

void GameManager::Landed() {
    Piece* piece = Placer().PieceAt(move_.mover);
    if (!piece) return;
    MatchFeel* feel = feel_.Get();
    if (move_.finished) {
        // Told before Finish, which may announce the end of the match, so listeners hear of the
        // last move first.
        if (onMoveEnded) onMoveEnded(move_);
        const bool won = Finish(piece);
        if (feel) feel->MoveLanded(move_);
        if (won) return;  // the match is over
    } else {
        // Captured pieces go home before the stack is laid out, and the sound plays once per
        // captured piece.
        for (size_t k = 0; k < move_.captureCount; ++k) {
            PlaySfx("eat", false);
            if (Piece* other = Placer().PieceAt(move_.captured[k])) other->ResetToHome(*other->GetData(), other->color);
        }
        Placer().LayOutStack(move_);
        if (feel) feel->MoveLanded(move_);
        if (onMoveEnded) onMoveEnded(move_);
    }
    DealCurrRound({});
}

// Returns true when the match is over, not merely when this seat has all its pieces home.
bool GameManager::Finish(Piece* piece) {
    const int32_t seat = move_.mover.seat;
    PlaySfx("right", false);
    int32_t arrived = 0;
    // The state already includes this arrival: for the third piece home the count is 3, and it
    // takes resting spot 2.
    for (int32_t p = 0; p < model::MatchState::PiecesPerSeat; ++p) arrived += State().Step(seat, p) == EndStep;
    Placer().PlaceFinished(piece, arrived - 1);
    // Playing for places, the move that ends the match may be another seat's than the winner's.
    if (!State().Over()) return false;
    const auto winner = static_cast<ColorEnum>(State().ColorOf(State().winner));
    // Stored before the dispatch: the result pop-up reads it while "GameOver" is handled.
    GameData::Instance()->winColor = winner;
    // The argument tells listeners whether yellow won.
    core::EventCenter::Dispatch(core::events::GameOver, {winner == ColorEnum::Yellow});
    return true;
}

void GameManager::GameEnd(const engine::Args&) {
    // Ends the arrow's floating, which OnCreate started.
    if (engine::Node* a = arrow.Get()) engine::Engine::Get().Tweens().KillTarget(a);
}

}  // namespace match
