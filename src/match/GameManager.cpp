#include "match/GameManager.hpp"

#include <algorithm>
#include <string>

#include "core/services/EventCenter.hpp"
#include "core/utils/NumUtils.hpp"
#include "core/services/PreloadEvent.hpp"
#include "core/utils/Random.hpp"
#include "core/utils/RandomPick.hpp"
#include "core/utils/StringUtils.hpp"
#include "core/effects/TweenEffects.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/Sequence.hpp"
#include "match/BoardGeometry.hpp"
#include "match/Piece.hpp"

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
constexpr float FinishedScale = 0.6f;
constexpr int32_t Faces = 6;

std::vector<engine::Ref<GameManager>>& LiveManagers() {
    static std::vector<engine::Ref<GameManager>> live;
    return live;
}

Piece* PieceArg(const engine::Args& args) { return args.empty() ? nullptr : engine::AsComponent<Piece>(args[0]); }

}  // namespace

// ---- lifecycle

void GameManager::OnCreate() {
    LiveManagers().push_back(this);
    diceButton_ = BindButton(
        dice.Get(),
        [this] {
            if (!canRollDice) return;
            const std::optional<int32_t> face = forcedFace_;
            forcedFace_.reset();
            RollDice(face.value_or(-1));
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (auto* b = diceButton_.Get()) b->interactable = canRollDice;
    if (engine::Node* a = arrow.Get()) core::TweenEffects::PlayFloat(a);
}

void GameManager::OnEnable() { RegisterEvents(); }
void GameManager::OnDisable() { UnregisterEvents(); }

void GameManager::OnDestroy() {
    auto& live = LiveManagers();
    std::erase_if(live, [this](const engine::Ref<GameManager>& r) { return r.RawId() == Id() || !r.GetEvenIfDestroying(); });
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

void GameManager::SetCanRollDice(bool on) {
    canRollDice = on;
    if (auto* b = diceButton_.Get()) b->interactable = on;
}

const LudoPlayerData* GameManager::CurrentSeat() const {
    if (currPlayerIndex < 0 || static_cast<size_t>(currPlayerIndex) >= ludoPlayData.size()) return nullptr;
    return &ludoPlayData[static_cast<size_t>(currPlayerIndex)];
}

std::vector<Piece*> GameManager::SeatPieces(const LudoPlayerData& seat) const {
    std::vector<Piece*> out;
    for (const auto& ref : seat.pieces)
        if (Piece* p = ref.Get()) out.push_back(p);
    return out;
}

// ---- setup

void GameManager::StartGame() {
    ResetDice();
    if (!InitPieceData()) return;  // logged: the board cannot hold a match
    SetCurrPlayerIndex(core::NumUtils::RandomInt(0, static_cast<int32_t>(ludoPlayData.size())));
    DelayCall([this] { DealCurrRound({}); }, FirstTurnDelay);
    SortPiece();
}

void GameManager::ResetDice() {
    if (engine::Node* d = dice.Get()) d->SetActive(false);
    ShowFace(0);
    currDiceIndex = 0;
}

bool GameManager::InitPieceData() {
    const bool two = GameData::Instance()->gameType == GameTypeEnum::Two;
    std::vector<engine::Node*> nodes;
    for (size_t i = 0; i < pieceNodeArr.size(); ++i) {
        if (two && Rules::SkippedOnTwoSeats(i)) continue;
        engine::Node* node = pieceNodeArr[i].Get();
        if (!node) {
            engine::Log::Error("GameManager: pieceNodeArr[" + std::to_string(i) + "] is missing");
            return false;
        }
        nodes.push_back(node);
    }
    if (nodes.empty() || nodes.size() % Rules::PiecesPerSeat != 0) {
        engine::Log::Error("GameManager: " + std::to_string(nodes.size()) + " piece nodes cannot make whole seats");
        return false;
    }
    // Names are checked before anything changes, so a bad layout leaves the board as it was.
    std::vector<ColorEnum> colors;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string letters = core::StringUtils::LettersOnly(nodes[i]->Name());
        auto color = ColorFromName(letters);
        if (!color) {
            engine::Log::Error("GameManager: piece node \"" + nodes[i]->Name() + "\" does not name a colour");
            return false;
        }
        if (i % Rules::PiecesPerSeat != 0 && *color != colors[i - i % Rules::PiecesPerSeat]) {
            engine::Log::Error("GameManager: piece node \"" + nodes[i]->Name() + "\" is not of its seat's colour");
            return false;
        }
        colors.push_back(*color);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* node = nodes[i];
        Piece* piece = node->GetComponent<Piece>();
        if (!piece) piece = node->AddComponent<Piece>();
        const int s = node->SiblingIndex();
        if (!piece->pieceIndex) piece->pieceIndex = s % Rules::PiecesPerSeat;
        const size_t seat = i / Rules::PiecesPerSeat;
        if (seat >= ludoPlayData.size()) ludoPlayData.push_back(CreateLudoPlayerData(colors[i]));
        ludoPlayData[seat].pieces[static_cast<size_t>(*piece->pieceIndex)] = piece;
        PieceData data = piece->GetData() ? *piece->GetData() : CreatePieceData(node);
        piece->ResetToHome(data, colors[i]);
        node->SetName(std::string(ColorName(colors[i])) + std::to_string(*piece->pieceIndex));
    }
    return true;
}

LudoPlayerData GameManager::CreateLudoPlayerData(ColorEnum color) { return LudoPlayerData{color, {}}; }

PieceData GameManager::CreatePieceData(engine::Node* node) {
    return PieceData{node, std::nullopt, 0, node->LocalPosition()};
}

void GameManager::SortPiece() {
    engine::Node* layer = pieceLayer.Get();
    if (!layer) return;
    std::vector<engine::Node*> order;
    for (const auto& c : layer->Children()) order.push_back(c.get());
    // Lower on the screen draws later, over what stands above it.
    std::stable_sort(order.begin(), order.end(),
                     [](engine::Node* a, engine::Node* b) { return a->WorldPosition().y > b->WorldPosition().y; });
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
}

// ---- geometry

engine::Vec3 GameManager::GetTargetPos(PieceData& pieceData, ColorEnum color) {
    Rules::Progress p{pieceData.step, pieceData.pathIndex, baseNum};
    Rules::Step(p, static_cast<int32_t>(color));
    pieceData.step = p.step;
    pieceData.pathIndex = p.pathIndex;
    baseNum = p.baseNum;
    if (pieceData.step < EndStep) return GetPathPositon(*pieceData.pathIndex, static_cast<int32_t>(color));
    const size_t c = static_cast<size_t>(color);
    engine::Node* column = c < endPath.size() ? endPath[c].Get() : nullptr;
    if (engine::Node* finish = column ? column->FindChild(std::to_string(*pieceData.pathIndex)) : nullptr)
        return finish->LocalPosition();
    engine::Log::Error("GameManager: no finish anchor \"57\" for " + std::string(ColorName(color)));
    engine::Node* node = pieceData.node.Get();
    return node ? node->LocalPosition() : engine::Vec3{};
}

engine::Vec3 GameManager::GetPathPositon(int index, int colorIndex) {
    engine::Node* container = nullptr;
    if (index <= TurnStep) container = path.Get();
    else if (colorIndex >= 0 && static_cast<size_t>(colorIndex) < endPath.size()) container = endPath[static_cast<size_t>(colorIndex)].Get();
    if (container) {
        const auto& ch = container->Children();
        auto pos = BoardGeometry::CellPosition(
            index, CellSize, ch.size(), [&](size_t i) -> std::string_view { return ch[i]->Name(); },
            [&](size_t i) { return ch[i]->LocalPosition(); });
        if (pos) return *pos;
    }
    engine::Log::Error("GameManager: no anchor places cell " + std::to_string(index) + " of colour " +
                       std::to_string(colorIndex));
    return {};
}

// ---- turns

void GameManager::DealCurrRound(const engine::Args&) {
    if (ludoPlayData.empty()) return;
    baseNum = 1;
    if (currDiceIndex != Rules::SixFace) SetCurrPlayerIndex(currPlayerIndex + 1);
    const auto color = static_cast<size_t>(ludoPlayData[static_cast<size_t>(currPlayerIndex)].color);
    engine::Node* d = dice.Get();
    engine::Node* corners = dicePos.Get();
    if (engine::Node* corner = corners ? corners->Child(color) : nullptr; d && corner)
        d->SetLocalPosition(corner->LocalPosition());
    if (d) d->SetActive(true);
    if (engine::Node* a = arrow.Get()) a->SetActive(true);
    SetCanRollDice(true);
}

void GameManager::ShowFace(int32_t face) {
    engine::Node* d = dice.Get();
    engine::Node* faces = d ? d->Child(0) : nullptr;
    if (!faces) return;
    for (size_t k = 0; k < faces->ChildCount(); ++k) faces->Child(k)->SetActive(static_cast<int32_t>(k) == face);
}

void GameManager::RollDice(int requested) {
    if (requested < -1 || requested >= Faces) {
        engine::Log::Warning("GameManager: no die face " + std::to_string(requested) + ", rolling at random");
        requested = -1;
    }
    SetCanRollDice(false);
    if (engine::Node* a = arrow.Get()) a->SetActive(false);
    engine::Node* d = dice.Get();
    diceParents = d ? d->Child(0) : nullptr;
    diceIndex = currDiceIndex;
    riceNum = requested;
    auto seq = engine::MakeSequence();
    seq->SetTarget(d ? static_cast<const engine::Object*>(d) : this);
    for (int i = 0; i < FaceFlips; ++i) {
        seq->AppendCallback([this] {
            engine::Node* faces = diceParents.Get();
            if (!faces || faces->ChildCount() == 0) return;
            if (engine::Node* f = faces->Child(static_cast<size_t>(diceIndex))) f->SetActive(false);
            diceIndex = (diceIndex + 1) % Faces;
            if (engine::Node* f = faces->Child(static_cast<size_t>(diceIndex))) f->SetActive(true);
        });
        seq->AppendInterval(FlipInterval);
    }
    seq->AppendCallback([this] {
        const int32_t result = riceNum == -1 ? core::Random::PlatformRange(0, Faces) : riceNum;
        currDiceIndex = result;
        ShowFace(result);
        DelayCall([this] { DealPlayerOperation(); }, HighlightDelay);
    });
}

void GameManager::DealPlayerOperation() {
    const LudoPlayerData* seat = CurrentSeat();
    if (!seat) return;
    const std::vector<Piece*> pieces = SeatPieces(*seat);
    std::vector<Piece*> candidates;
    if (currDiceIndex == Rules::SixFace) {
        candidates = GetNoCompletePiece(pieces);
    } else {
        candidates = GetTakeOffPiece(pieces);
        if (candidates.empty()) {
            DealCurrRound({});  // nothing on the board: the turn passes at once
            return;
        }
    }
    for (Piece* p : candidates) p->SetClickable(true);
}

void GameManager::DealPiece(const engine::Args& args) {
    Piece* piece = PieceArg(args);
    if (!piece || !piece->GetData() || piece->GetData()->step >= EndStep) return;
    if (const LudoPlayerData* seat = CurrentSeat())
        for (Piece* p : SeatPieces(*seat))
            if (p->GetData() && p->GetData()->step != EndStep) p->SetClickable(false);
    PieceMove(piece);
}

std::function<void()> GameManager::StepDone(Piece* piece) {
    engine::Ref<GameManager> self(this);
    engine::Ref<Piece> moving(piece);
    return [self, moving] {
        // Stopped because the board is going away: no turn continues on it.
        GameManager* m = self.Get();
        Piece* p = moving.Get();
        if (!m || !p) return;
        m->DealNeedToGo({engine::Ref<engine::Component>(p)});
    };
}

void GameManager::PieceMove(Piece* pieceCom) {
    const LudoPlayerData* seat = CurrentSeat();
    PieceData* data = pieceCom ? pieceCom->GetData() : nullptr;
    if (!seat || !data) return;
    const int32_t s = data->step;
    const engine::Vec3 target = GetTargetPos(*data, seat->color);
    needToGoStep = Rules::MoveLength(s, currDiceIndex);
    pieceCom->MoveTo(target, StepDone(pieceCom));
}

void GameManager::DealNeedToGo(const engine::Args& args) {
    Piece* piece = PieceArg(args);
    const LudoPlayerData* seat = CurrentSeat();
    if (!piece || !piece->GetData() || !seat) return;
    piece->GetNode()->SetLocalScale({1, 1, 1});
    SortPiece();
    needToGoStep -= 1;
    if (needToGoStep <= 0) {
        if (piece->GetData()->step == EndStep) {
            if (TweenArrivalEnd(piece)) return;  // the match is over
        } else {
            EatPiece(piece);
        }
        DealCurrRound({});
        return;
    }
    const engine::Vec3 target = GetTargetPos(*piece->GetData(), seat->color);
    piece->MoveTo(target, StepDone(piece));
}

bool GameManager::TweenArrivalEnd(Piece* pieceCom) {
    const LudoPlayerData* seat = CurrentSeat();
    if (!seat || !pieceCom) return false;
    const ColorEnum color = seat->color;
    arrivalNum = 0;
    PlaySfx("right", false);
    for (Piece* p : SeatPieces(*seat))
        if (p->GetData() && p->GetData()->step == EndStep) ++arrivalNum;
    engine::Node* node = pieceCom->GetNode();
    const size_t c = static_cast<size_t>(color);
    engine::Node* column = c < endPath.size() ? endPath[c].Get() : nullptr;
    engine::Node* spots = column ? column->Child(2) : nullptr;
    engine::Node* spot = spots && arrivalNum >= 1 ? spots->Child(static_cast<size_t>(arrivalNum - 1)) : nullptr;
    if (spot) {
        const engine::Vec3 world = spot->WorldPosition();
        node->SetLocalPosition(node->Parent() ? node->Parent()->WorldToLocal(world) : world);
    } else {
        engine::Log::Error("GameManager: no resting spot " + std::to_string(arrivalNum) + " for " +
                           std::string(ColorName(color)));
    }
    node->SetLocalScale({FinishedScale, FinishedScale, FinishedScale});
    if (arrivalNum == Rules::PiecesPerSeat) {
        // Stored before the dispatch: the result pop-up reads it while "GameOver" is handled.
        GameData::Instance()->winColor = color;
        core::EventCenter::Dispatch(core::events::GameOver, {color == ColorEnum::Yellow});
        return true;
    }
    return false;
}

void GameManager::EatPiece(Piece* piece) {
    const PieceData* data = piece ? piece->GetData() : nullptr;
    if (!data) return;
    const std::string& name = piece->GetNode()->Name();
    std::vector<Piece*> others;
    std::vector<Rules::PieceRecord> records;
    for (const auto& ref : pieceNodeArr) {
        engine::Node* n = ref.Get();
        if (!n || !n->ActiveSelf() || n->Name() == name) continue;
        Piece* other = n->GetComponent<Piece>();
        if (!other || !other->GetData()) continue;
        others.push_back(other);
        records.push_back({static_cast<int32_t>(other->color), other->GetData()->step, other->GetData()->pathIndex});
    }
    const auto landing = Rules::ResolveLanding(
        {static_cast<int32_t>(piece->color), data->step, data->pathIndex}, records);
    for (size_t k : landing.captured) {
        PlaySfx("eat", false);
        others[k]->ResetToHome(*others[k]->GetData(), others[k]->color);
    }
    auto layOut = [&](const std::vector<size_t>& sharers, bool safe) {
        std::vector<Piece*> group{piece};
        for (size_t k : sharers) group.push_back(others[k]);
        const auto quadrants = Rules::StackQuadrants(group.size(), safe);
        if (quadrants.empty()) return;
        for (size_t j = 0; j < group.size(); ++j) group[j]->SetStackOffset(quadrants[j]);
        SortPiece();
    };
    layOut(landing.sameGroup, false);
    layOut(landing.safeGroup, true);
}

std::vector<Piece*> GameManager::GetTakeOffPiece(const std::vector<Piece*>& pieces) const {
    std::vector<Piece*> out;
    for (Piece* p : pieces)
        if (p && p->GetData() && p->GetData()->step != 0 && p->GetData()->step != EndStep) out.push_back(p);
    return out;
}

std::vector<Piece*> GameManager::GetNoCompletePiece(const std::vector<Piece*>& pieces) const {
    std::vector<Piece*> out;
    for (Piece* p : pieces)
        if (p && p->GetData() && p->GetData()->step != EndStep) out.push_back(p);
    return out;
}

void GameManager::GameEnd(const engine::Args&) {
    if (engine::Node* a = arrow.Get()) engine::Engine::Get().Tweens().KillTarget(a);
}

Piece* GameManager::ChooseComputerPiece() {
    const LudoPlayerData* seat = CurrentSeat();
    if (!seat) return nullptr;
    const std::vector<Piece*> pieces = SeatPieces(*seat);
    std::vector<int32_t> steps;
    for (Piece* p : pieces) steps.push_back(p->GetData() ? p->GetData()->step : 0);
    std::vector<Piece*> set;
    for (size_t i : Rules::ComputerChoices(steps, currDiceIndex + 1)) set.push_back(pieces[i]);
    return core::RandomPick::PickRandom(set);
}

}  // namespace match
