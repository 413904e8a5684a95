#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/Math.hpp"
#include "engine/scene/Object.hpp"
#include "match/GameData.hpp"
#include "match/PieceData.hpp"
#include "ui/BaseComponent.hpp"

namespace match {

// The component on each piece node: its identity and yard, the tap handed to its board, the animated single
// steps, the highlight, and the layout of a shared cell. It decides nothing itself.
class Piece : public ui::BaseComponent {
public:
    std::optional<int32_t> pieceIndex;  // 0..3 within the colour, fixed at the first setup
    ColorEnum color = ColorEnum::Yellow;

    // Quadrants of a shared cell, y up: upper left, upper right, lower left, lower right.
    std::array<engine::Vec3, 4> stackOffsets{
        engine::Vec3{-11, 10, 0}, engine::Vec3{11, 10, 0}, engine::Vec3{-11, -11, 0}, engine::Vec3{11, -11, 0}};
    int32_t moveSpeed = 500;  // board units per second
    engine::Vec3 moveScale{0.8f, 0.8f, 0.8f};
    engine::Vec3 normalScale{1, 1, 1};

    // Told of every tap that reaches the piece (its board sets it when it seats the piece).
    std::function<void(Piece&)> onTap;

    void BindClick();
    // Hands the tap to `onTap`.
    void OnClick();
    // A finger's tap that reached this piece: handed on (OnClick) for the movable piece it meant (PieceTouch).
    void OnTap();
    // The hit area follows the screen's shape.
    void OnCanvasChanged() override;
    // Attaches `data` and puts the piece in its yard: normal scale, no offset, shown.
    void ResetToHome(const PieceData& data, ColorEnum color);
    // Breathing and tappable, or still (back to the scale saved when the highlight began) and not tappable.
    void SetClickable(bool on);
    // One step: after a 0.3 s pause, a linear move to `target` at moveSpeed. `onDone` runs once, when the move
    // ends or is stopped (a stop leaves the piece where it is).
    void MoveTo(engine::Vec3 target, std::function<void()> onDone);
    // Places the piece in quadrant k of its cell and shrinks it to half size; offsets never accumulate.
    // Quadrants run out on a crowded safe cell: a fifth piece or later sits on the cell's centre.
    void SetStackOffset(int k);
    // Alone on its cell again: centred, full size, hit on the whole cell.
    void Unstack();
    // A stacked piece that answers taps anywhere on its cell (drawn under its cell mates, so a tap on one
    // of them still reaches that one); off again when its highlight ends.
    void SetCellCatcher(bool on);
    bool IsStacked() const { return StackOffset().SqrLength() >= 1e-10f; }

    PieceData* GetData() { return pieceData ? &*pieceData : nullptr; }
    const PieceData* GetData() const { return pieceData ? &*pieceData : nullptr; }
    bool IsClickable() const { return clickable_; }
    engine::Vec3 StackOffset() const { return stackOffset; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowHighlight(bool on);
    void SetHitSide(float side);

    std::optional<PieceData> pieceData;
    bool clickBound = false;
    engine::Vec3 stackOffset{};
    engine::Vec3 savedScale{1, 1, 1};
    engine::Ref<ui::UIButton> button_;
    bool clickable_ = false;
    float hitSide_ = 41;  // as the wide layout has it; wider on an upright screen
};

}  // namespace match
