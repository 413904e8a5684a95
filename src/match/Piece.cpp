#include "match/Piece.hpp"

#include "core/utils/NumUtils.hpp"
#include "core/effects/TweenEffects.hpp"
#include "match/GameSpeed.hpp"
#include "match/PieceTouch.hpp"
#include "engine/Engine.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/SceneHost.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

namespace match {
namespace {

constexpr float StepPause = 0.3f;  // before every single step
constexpr float ShrinkTime = 0.3f;
constexpr float StackedScale = 0.5f;
constexpr float CellSide = 41;     // a lone piece is hit anywhere on its cell
constexpr float QuadrantSide = 40;  // a stacked piece, shrunk to half: its own quadrant
constexpr float CatcherSide = 126;  // at half size, a square that covers the whole cell from any quadrant
// Upright, a cell is about 26 CSS px on a phone: a piece that may move is hit on 44 px around it, into its
// neighbours' cells (PieceTouch picks the nearest centre).
constexpr float PortraitCellSide = 70;
constexpr float PortraitCatcherSide = 140;

bool PortraitCanvas(const engine::Node* node) {
    const engine::SceneHost* host = node ? node->Host() : nullptr;
    return host && host->CanvasSize().y > host->CanvasSize().x;
}

bool IsZero(engine::Vec3 v) { return v.SqrLength() < 1e-10f; }

}  // namespace

void Piece::OnCreate() { BindClick(); }

void Piece::OnDestroy() {
    // A move in progress stops here and runs its completion, which finds the board gone.
    if (auto* engine = engine::Engine::TryGet()) engine->Tweens().KillTarget(GetNode());
}

void Piece::BindClick() {
    if (clickBound) return;
    clickBound = true;
    button_ = BindButton(GetNode(), [this] { OnTap(); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    // A new piece ignores taps until it is highlighted.
    if (auto* b = button_.Get()) b->interactable = false;
}

void Piece::OnClick() {
    if (onTap) onTap(*this);
}

void Piece::OnTap() {
    Piece* meant = this;
    if (auto* engine = engine::Engine::TryGet()) meant = PieceTouch::Meant(*this, engine->Pointer().PressedAt());
    meant->OnClick();
}

void Piece::OnCanvasChanged() { SetHitSide(hitSide_); }

void Piece::ResetToHome(const PieceData& data, ColorEnum c) {
    pieceData = PieceData{data};  // `data` may be this piece's own record
    color = c;
    engine::Node* node = GetNode();
    node->SetLocalScale(normalScale);
    if (engine::Node* first = node->Child(0)) first->SetLocalScale(normalScale);
    // A scale saved while the piece was stacked must not shrink it in its yard later.
    savedScale = normalScale;
    BindClick();
    stackOffset = {};
    SetHitSide(CellSide);
    node->SetLocalPosition(pieceData->homePos);
    node->SetActive(true);
}

void Piece::SetHitSide(float side) {
    hitSide_ = side;
    if (PortraitCanvas(GetNode())) {
        if (side == CellSide) side = PortraitCellSide;
        if (side == CatcherSide) side = PortraitCatcherSide;
    }
    if (auto* rect = GetNode()->GetComponent<engine::LayoutRect>()) rect->size = {side, side};
}

void Piece::SetCellCatcher(bool on) {
    const bool stacked = !IsZero(stackOffset);
    SetHitSide(on && stacked ? CatcherSide : stacked ? QuadrantSide : CellSide);
}

void Piece::Unstack() {
    engine::Node* node = GetNode();
    engine::Engine::Get().Tweens().KillTarget(node);  // a shrink still running would undo this
    if (!IsZero(stackOffset)) node->SetLocalPosition(node->LocalPosition() - stackOffset);
    stackOffset = {};
    node->SetLocalScale(normalScale);
    savedScale = normalScale;
    SetHitSide(CellSide);
}

void Piece::SetClickable(bool on) {
    engine::Node* node = GetNode();
    if (on) {
        savedScale = node->LocalScale();
        core::TweenEffects::PlayBreath(node);
    } else {
        engine::Engine::Get().Tweens().KillTarget(node);
        node->SetLocalScale(savedScale);
    }
    clickable_ = on;
    if (!on) SetCellCatcher(false);
    ShowHighlight(on);
    if (auto* b = button_.Get()) b->interactable = on;
}

void Piece::ShowHighlight(bool on) {
    engine::Node* first = GetNode()->Child(0);
    engine::Node* ring = first ? first->FindChild("Highlight") : nullptr;
    if (ring) ring->SetActive(on);
}

void Piece::MoveTo(engine::Vec3 target, std::function<void()> onDone) {
    engine::Node* node = GetNode();
    const float distance = core::NumUtils::Distance2D(target, node->LocalPosition());
    if (engine::Node* first = node->Child(0)) first->SetLocalScale(moveScale);
    if (!IsZero(stackOffset)) {
        node->SetLocalPosition(node->LocalPosition() - stackOffset);
        stackOffset = {};
    }
    PlaySfx("pieceMove", false);
    const float speed = moveSpeed > 0 ? static_cast<float>(moveSpeed) : 500.0f;
    auto tween = engine::MoveLocal(node, target, GameSpeed::Scaled(distance / speed));
    tween->SetDelay(GameSpeed::Scaled(StepPause));
    tween->SetEase(engine::Ease::Linear);
    if (onDone) tween->OnKill(std::move(onDone));
}

void Piece::SetStackOffset(int k) {
    engine::Node* node = GetNode();
    engine::Vec3 position = node->LocalPosition();
    if (!IsZero(stackOffset)) {
        position = position - stackOffset;
        stackOffset = {};
    }
    stackOffset = k >= 0 && k < static_cast<int>(stackOffsets.size()) ? stackOffsets[static_cast<size_t>(k)]
                                                                      : engine::Vec3{};
    node->SetLocalPosition(position + stackOffset);
    SetHitSide(QuadrantSide);
    if (const float t = GameSpeed::Scaled(ShrinkTime); t > 0)
        engine::ScaleLocal(node, {StackedScale, StackedScale, StackedScale}, t);
    else
        node->SetLocalScale({StackedScale, StackedScale, StackedScale});
}

}  // namespace match
