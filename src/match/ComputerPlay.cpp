/*
 * Schedules a computer seat's roll and move through ComputerStep, which runs each callback after
 * its pause. Play picks and marks the piece at once; the delayed step clears the mark and hands
 * the piece to DealPiece.
 */
#include "match/ComputerPlay.hpp"

#include <vector>

#include "core/utils/RandomPick.hpp"
#include "match/BoardPlacer.hpp"
#include "match/GameManager.hpp"
#include "match/Piece.hpp"
#include "ui/UIButton.hpp"

namespace match {

void ComputerPlay::Roll() const {
    GameManager* m = &m_;
    m_.ComputerStep([m] { m->RollTapped(); }, ComputerTurns::RollPause);
}

void ComputerPlay::Play() const {
    const int32_t choice = m_.computer_.Choose(m_.state_, m_.rules_, m_.roll_.moves);
    Piece* piece = BoardPlacer(m_).PieceAt({m_.roll_.seat, static_cast<uint8_t>(choice)});
    if (!piece) return;
    // Marked like a piece that may move, but no tap takes it.
    piece->SetClickable(true);
    if (auto* b = piece->GetNode()->GetComponent<ui::UIButton>()) b->interactable = false;
    // The piece may be gone by the end of the pause, so the callback holds a Ref and checks it.
    engine::Ref<Piece> chosen(piece);
    GameManager* m = &m_;
    m_.ComputerStep(
        [m, chosen] {
            Piece* p = chosen.Get();
            if (!p) return;
            p->SetClickable(false);
            // The flag is up for this one call, which marks the move as the computer's.
            m->computerMoving_ = true;
            m->DealPiece({engine::Ref<engine::Component>(p)});
            m->computerMoving_ = false;
        },
        ComputerTurns::MarkPause);
}

Piece* ComputerPlay::RandomPiece() const {
    const LudoPlayerData* seat = m_.CurrentSeat();
    if (!seat) return nullptr;
    const SeatPieceList pieces = m_.SeatPieces(*seat);
    std::vector<int32_t> steps;
    for (Piece* p : pieces) steps.push_back(p->GetData() ? p->GetData()->step : 0);
    std::vector<Piece*> set;
    // currDiceIndex counts from 0, so face 3 means 4 pips. The choices index steps, which runs
    // parallel to pieces.
    for (size_t i : Rules::ComputerChoices(steps, m_.currDiceIndex + 1)) set.push_back(pieces[i]);
    return core::RandomPick::PickRandom(set);
}

}  // namespace match
