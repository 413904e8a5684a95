#include "match/PieceWalk.hpp"

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "match/BoardPlacer.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/Piece.hpp"
#include "match/model/Board.hpp"

namespace match {

void PieceWalk::Begin(Piece* piece) const {
    m_.walked_ = 0;
    m_.needToGoStep = m_.move_.walkLength;
    StepOn(piece);
}

void PieceWalk::StepOn(Piece* piece) const {
    PieceData* data = piece ? piece->GetData() : nullptr;
    const model::Outcome& move = m_.move_;
    if (!data || m_.walked_ >= move.walkLength) return;
    const int32_t step = move.walk[m_.walked_++];
    m_.baseNum = step >= data->step ? 1 : -1;
    data->step = step;
    data->pathIndex = model::Board::PathIndexOf(move.color, step);
    piece->MoveTo(BoardPlacer(m_).StepPosition(step, piece->color, piece->GetNode()->LocalPosition()),
                  StepDone(piece));
}

std::function<void()> PieceWalk::StepDone(Piece* piece) const {
    engine::Ref<GameManager> self(&m_);
    engine::Ref<Piece> moving(piece);
    return [self, moving] {
        // Stopped because the board is going away: no turn continues on it.
        GameManager* m = self.Get();
        Piece* p = moving.Get();
        if (!m || !p) return;
        m->DealNeedToGo({engine::Ref<engine::Component>(p)});
    };
}

void PieceWalk::StepEnded(Piece* piece) const {
    if (!piece || !piece->GetData()) return;
    piece->GetNode()->SetLocalScale({1, 1, 1});
    BoardPlacer(m_).Sort();
    m_.needToGoStep -= 1;
    if (m_.needToGoStep > 0) {
        StepOn(piece);
        return;
    }
    const model::Outcome& move = m_.move_;
    MatchFeel* feel = m_.Feel();
    if (move.finished) {
        if (m_.onMoveEnded) m_.onMoveEnded(move);
        const bool won = m_.TweenArrivalEnd(piece);
        if (feel) feel->MoveLanded(move);
        if (won) return;  // the match is over
    } else {
        m_.EatPiece(piece);
        if (feel) feel->MoveLanded(move);
        if (m_.onMoveEnded) m_.onMoveEnded(move);
    }
    m_.DealCurrRound({});
}

bool PieceWalk::Finish(Piece* piece) const {
    if (!piece) return false;
    const int32_t seat = m_.move_.mover.seat;
    const ColorEnum color = piece->color;
    m_.PlaySfx("right", false);
    m_.arrivalNum = 0;
    for (int32_t p = 0; p < Rules::PiecesPerSeat; ++p) m_.arrivalNum += m_.state_.Step(seat, p) == m_.EndStep ? 1 : 0;
    BoardPlacer(m_).PlaceFinished(piece, m_.arrivalNum - 1);
    if (m_.state_.winner == seat) {
        // Stored before the dispatch: the result pop-up reads it while "GameOver" is handled.
        GameData::Instance()->winColor = color;
        core::EventCenter::Dispatch(core::events::GameOver, {color == ColorEnum::Yellow});
        return true;
    }
    return false;
}

void PieceWalk::Land() const {
    const model::Outcome& move = m_.move_;
    for (size_t k = 0; k < move.captureCount; ++k) {
        m_.PlaySfx("eat", false);
        if (Piece* other = BoardPlacer(m_).PieceAt(move.captured[k]))
            other->ResetToHome(*other->GetData(), other->color);
    }
    BoardPlacer(m_).LayOutStack(move);
}

}  // namespace match
