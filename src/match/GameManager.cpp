#include "match/GameManager.hpp"

#include <string>

#include "core/utils/NumUtils.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/Random.hpp"
#include "core/effects/TweenEffects.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "match/BoardPlacer.hpp"
#include "match/ComputerPlay.hpp"
#include "match/GameSettings.hpp"
#include "match/GameSpeed.hpp"
#include "match/MatchFeel.hpp"
#include "match/Piece.hpp"
#include "match/PieceWalk.hpp"
#include "ui/UIButton.hpp"

namespace match {

LUDO_PRELOAD_EVENTS(GameManager, {core::events::DealCurrRound, &GameManager::DealCurrRound},
                    {core::events::DealPiece, &GameManager::DealPiece},
                    {core::events::DealNeedToGo, &GameManager::DealNeedToGo},
                    {core::events::GameEnd, &GameManager::GameEnd});

namespace {

constexpr float FirstTurnDelay = 1.0f;
constexpr int FaceFlips = 12;
constexpr float FlipInterval = 0.02f;
constexpr float HighlightDelay = 0.5f;
constexpr int32_t Faces = 6;

std::vector<engine::Ref<GameManager>>& LiveManagers() {
    static std::vector<engine::Ref<GameManager>> live;
    return live;
}

Piece* PieceArg(const engine::Args& args) {
    return args.empty() ? nullptr : engine::AsComponent<Piece>(args[0]);
}

}  // namespace

// ---- lifecycle

void GameManager::OnCreate() {
    LiveManagers().push_back(this);
    diceButton_ = BindButton(
        dice.Get(),
        [this] {
            if (canRollDice) RollTapped();
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (auto* b = diceButton_.Get()) b->interactable = canRollDice;
    if (engine::Node* a = arrow.Get()) core::TweenEffects::PlayFloat(a);
    feel_ = GetNode()->AddComponent<MatchFeel>();
    feel_->gameManager = this;
}

void GameManager::OnDestroy() {
    auto& live = LiveManagers();
    std::erase_if(live,
                  [this](const engine::Ref<GameManager>& r) { return r.RawId() == Id() || !r.GetEvenIfDestroying(); });
}

GameManager* GameManager::Live() {
    auto& live = LiveManagers();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (GameManager* m = it->Get()) return m;
    return nullptr;
}

// ---- properties

void GameManager::SetCurrPlayerIndex(int32_t v) {
    currPlayerIndex = Rules::ClampSeat(v, static_cast<int32_t>(ludoPlayData.size()));
}

const LudoPlayerData* GameManager::CurrentSeat() const {
    if (currPlayerIndex < 0 || static_cast<size_t>(currPlayerIndex) >= ludoPlayData.size()) return nullptr;
    return &ludoPlayData[static_cast<size_t>(currPlayerIndex)];
}

SeatPieceList GameManager::SeatPieces(const LudoPlayerData& seat) const {
    SeatPieceList out;
    for (const auto& ref : seat.pieces)
        if (Piece* p = ref.Get()) out.Add(p);
    return out;
}

// ---- setup

void GameManager::StartGame() {
    ++turnNumber_;
    table_ = nextTable_;
    ResetDice();
    if (!InitPieceData()) return;  // logged: the board cannot hold a match
    const auto drawn = core::NumUtils::RandomInt(0, static_cast<int32_t>(ludoPlayData.size()));
    SetCurrPlayerIndex(drawn);
    const auto seats = BoardPlacer(*this).Seats();
    if (!seats) return;  // logged
    rules_ = nextRules_;
    state_ = model::MatchModel::Start(*seats, rules_, core::Random::FreshSeed(), drawn);
    computer_.Seat(table_);
    BoardPlacer(*this).PlaceAll(state_, rules_);
    if (MatchFeel* f = feel_.Get()) f->MatchStarts();
    // Dropped when a turn was dealt meanwhile (an undo right after a match is continued): never dealt twice.
    DelayCall([this, dealt = deals_] { if (dealt == deals_) DealCurrRound({}); }, GameSpeed::Scaled(FirstTurnDelay));
    SortPiece();
}

void GameManager::ResetDice() {
    if (engine::Node* d = dice.Get()) d->SetActive(false);
    ShowFace(0);
    currDiceIndex = 0;
}

bool GameManager::InitPieceData() {
    if (GameData::Instance()->gameType == GameTypeEnum::Two) return BoardPlacer(*this).BuildSeats(true);
    std::vector<ColorEnum> colors;
    for (const Seat& seat : table_.seats) colors.push_back(seat.color);
    return BoardPlacer(*this).BuildSeats(false, &colors);
}

// ---- geometry

engine::Vec3 GameManager::GetTargetPos(PieceData& pieceData, ColorEnum color) {
    Rules::Progress p{pieceData.step, pieceData.pathIndex, baseNum};
    Rules::Step(p, static_cast<int32_t>(color));
    pieceData.step = p.step;
    pieceData.pathIndex = p.pathIndex;
    baseNum = p.baseNum;
    engine::Node* node = pieceData.node.Get();
    return BoardPlacer(*this).StepPosition(p.step, color, node ? node->LocalPosition() : engine::Vec3{});
}

// ---- the state on the board

bool GameManager::ShowState(const model::MatchState& state, const model::RuleSet& rules) {
    const bool fits = BoardPlacer(*this).Fits(state);
    const std::string problem = fits ? model::MatchModel::Problem(state, rules) : "it does not fit this table";
    if (!problem.empty()) {
        engine::Log::Error("GameManager: cannot show the match state: " + problem);
        return false;
    }
    for (const auto& seat : ludoPlayData)
        for (Piece* p : SeatPieces(seat)) p->SetClickable(false);
    choosing_ = false;
    state_ = state;
    rules_ = rules;
    SetCurrPlayerIndex(state_.seat);
    BoardPlacer(*this).PlaceAll(state_, rules_);
    return true;
}

// ---- turns

void GameManager::DealCurrRound(const engine::Args&) {
    ++deals_;
    if (ludoPlayData.empty() || state_.Over()) return;
    baseNum = 1;
    SetCurrPlayerIndex(state_.seat);
    BoardPlacer(*this).PlaceDie(ludoPlayData[static_cast<size_t>(currPlayerIndex)].color);
    if (MatchFeel* f = feel_.Get()) f->TurnBegins(ludoPlayData[static_cast<size_t>(currPlayerIndex)].color);
    if (state_.pips != 0) {
        // A roll already waits (a continued or undone match): it is shown and played, never rolled again.
        ShowFace(state_.pips - 1);
        currDiceIndex = state_.pips - 1;
        SetCanRollDice(false);
        if (engine::Node* a = arrow.Get()) a->SetActive(false);
        roll_ = model::RollOutcome{state_.seat, state_.pips, false, model::MatchModel::LegalMoves(state_, rules_),
                                   model::PassReason::None, state_.seat};
        DealPlayerOperation();
        return;
    }
    if (engine::Node* a = arrow.Get()) a->SetActive(true);
    ++turnNumber_;
    SetCanRollDice(!ComputerTurn());
    if (ComputerTurn()) ComputerPlay(*this).Roll();
}

void GameManager::RollTapped() {
    const std::optional<int32_t> face = forcedFace_;
    forcedFace_.reset();
    RollDice(face.value_or(-1));
}

void GameManager::ComputerStep(std::function<void()> step, float seconds) {
    const uint64_t turn = turnNumber_;
    DelayCall(
        [this, turn, step = std::move(step)] {
            if (turn == turnNumber_ && !state_.Over()) step();
        },
        GameSpeed::Scaled(seconds));
}

void GameManager::RollDice(int requested) {
    if (requested < -1 || requested >= Faces) {
        engine::Log::Warning("GameManager: no die face " + std::to_string(requested) + ", rolling at random");
        requested = -1;
    }
    SetCanRollDice(false);
    if (engine::Node* a = arrow.Get()) a->SetActive(false);
    diceIndex = currDiceIndex;
    riceNum = requested;
    if (MatchFeel* f = feel_.Get()) f->RollStarts();
    const bool instant = GameSpeed::Current() == GameSpeed::Speed::Instant;
    BoardPlacer(*this).FlipDie(instant ? 0 : FaceFlips, GameSpeed::Scaled(FlipInterval), [this] {
        BoardPlacer(*this).ReadSteps(state_);  // a position laid out by hand is what the rules see
        const auto rolled =
            model::MatchModel::Roll(state_, rules_, riceNum == -1 ? std::nullopt : std::optional(riceNum + 1));
        if (rolled.outcome.pips == 0) {
            engine::Log::Error("GameManager: the die was rolled with a roll already waiting");
            return;
        }
        state_ = rolled.state;
        roll_ = rolled.outcome;
        currDiceIndex = roll_.pips - 1;
        ShowFace(currDiceIndex);
        if (MatchFeel* f = feel_.Get()) f->Rolled(roll_, ludoPlayData[roll_.seat].color);
        if (onRolled) onRolled(roll_);
        DelayCall([this] { DealPlayerOperation(); }, GameSpeed::Scaled(HighlightDelay));
    });
}

void GameManager::DealPlayerOperation() {
    if (roll_.passed != model::PassReason::None) {
        DealCurrRound({});  // nothing may move: the turn passes at once
        return;
    }
    if (ComputerTurn()) {
        ComputerPlay(*this).Play();
        return;
    }
    std::vector<Piece*> lit;
    for (uint8_t p : roll_.moves)
        if (Piece* piece = BoardPlacer(*this).PieceAt({roll_.seat, p})) {
            piece->SetClickable(true);
            lit.push_back(piece);
        }
    choosing_ = true;
    if (MatchFeel* f = feel_.Get()) f->PiecesLit(lit);
    if (lit.size() == 1 && GameSettings::AutoMove()) DealPiece({engine::Ref<engine::Component>(lit.front())});
}

void GameManager::DealPiece(const engine::Args& args) {
    Piece* piece = PieceArg(args);
    if (!piece || !piece->GetData() || piece->GetData()->step >= EndStep || !piece->pieceIndex) return;
    if (ComputerTurn() && !computerMoving_) return;  // the computer plays this seat
    const model::PieceRef ref{state_.seat, static_cast<uint8_t>(*piece->pieceIndex)};
    const auto applied =
        BoardPlacer(*this).PieceAt(ref) == piece ? model::MatchModel::Apply(state_, rules_, ref.piece) : std::nullopt;
    if (!applied) {
        engine::Log::Warning("GameManager: " + piece->GetNode()->Name() + " may not move now");
        return;
    }
    if (const LudoPlayerData* seat = CurrentSeat())
        for (Piece* p : SeatPieces(*seat))
            if (p->GetData() && p->GetData()->step != EndStep) p->SetClickable(false);
    choosing_ = false;
    state_ = applied->state;
    move_ = applied->outcome;
    if (MatchFeel* f = feel_.Get()) f->MoveStarts(move_, state_);
    if (onMoveStarted) onMoveStarted(move_);
    PieceMove(piece);
}

void GameManager::PieceMove(Piece* pieceCom) {
    PieceWalk(*this).Begin(pieceCom);
}

void GameManager::DealNeedToGo(const engine::Args& args) {
    PieceWalk(*this).StepEnded(PieceArg(args));
}

bool GameManager::TweenArrivalEnd(Piece* pieceCom) {
    return PieceWalk(*this).Finish(pieceCom);
}

void GameManager::EatPiece(Piece*) {
    PieceWalk(*this).Land();
}

void GameManager::GameEnd(const engine::Args&) {
    if (engine::Node* a = arrow.Get()) engine::Engine::Get().Tweens().KillTarget(a);
}

Piece* GameManager::ChooseComputerPiece() {
    return ComputerPlay(*this).RandomPiece();
}

}  // namespace match
