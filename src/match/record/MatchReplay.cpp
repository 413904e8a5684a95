#include "match/record/MatchReplay.hpp"

#include "engine/base/Log.hpp"
#include "match/GameManager.hpp"
#include "match/GameSpeed.hpp"
#include "match/Piece.hpp"
#include "match/record/MatchRecorder.hpp"

namespace match {
namespace {

struct Playback {
    MatchRecord record;
    Table table;
    std::optional<MatchJournal> journal;  // follows the board, move by move
    size_t next = 0;                      // the record's move to play next
    bool rolledWaiting = false;           // the record's waiting roll has been shown
    float pause = 0;
    float idle = 0;  // seconds the board has not waited for a tap
    bool done = false;
    std::string summary;
};

std::optional<Playback>& Current() {
    static std::optional<Playback> p;
    return p;
}

void Finish(Playback& p, const GameManager& manager, std::string why) {
    p.done = true;
    const model::MatchState& s = manager.State();
    if (!why.empty()) {
        p.summary = "replay stopped after " + std::to_string(p.next) + " moves: " + why;
        engine::Log::Error(p.summary);
        return;
    }
    p.summary = "replayed " + std::to_string(p.next) + " moves: ";
    if (s.Over())
        p.summary += p.table.SeatName(static_cast<size_t>(s.winner)) + " (" +
                     std::string(ColorName(static_cast<ColorEnum>(s.ColorOf(s.winner)))) + ") won";
    else
        p.summary += "the match goes on";
}

}  // namespace

bool MatchReplay::Request(const MatchRecord& record, std::string& error) {
    auto table = MatchRecorder::TableOf(record, error);
    if (!table || !MatchJournal::Rebuild(record, error)) return false;
    Playback p;
    p.record = record;
    p.table = std::move(*table);
    Current() = std::move(p);
    return true;
}

bool MatchReplay::Requested() {
    return Current().has_value();
}

const Table& MatchReplay::RequestedTable() {
    return Current()->table;
}

bool MatchReplay::Done() {
    return Current() && Current()->done;
}

std::string MatchReplay::Summary() {
    return Current() ? Current()->summary : std::string();
}

void MatchReplay::Reset() {
    Current().reset();
}

bool MatchReplay::Begin(GameManager& manager) {
    auto& p = Current();
    if (!p) return false;
    std::string error;
    p->journal = MatchJournal::Begin(p->record, error);
    p->next = 0;
    p->rolledWaiting = false;
    p->done = false;
    p->pause = FirstRollDelay;
    if (!p->journal || !manager.ShowState(p->journal->State(), p->journal->Rules())) {
        Finish(*p, manager, "the record does not fit this board");
        return false;
    }
    return true;
}

void MatchReplay::Update(GameManager& manager, float dt) {
    auto& p = Current();
    if (!p || p->done || !p->journal) return;
    MatchJournal& j = *p->journal;
    // The board played a roll with one move by itself (the auto-move setting): that move is the record's.
    // (While the die still rolls, no piece has moved yet.)
    if (j.State().pips != 0 && manager.State().pips == 0 && manager.State().steps != j.State().steps &&
        p->next < p->record.moves.size() && j.Play(p->record.moves[p->next].piece))
        ++p->next;
    // A board that stops asking for taps (its match ended apart from the record) must not hold the replay.
    p->idle = manager.WaitingForTap() ? 0 : p->idle + dt;
    if (manager.State().Over()) {
        Finish(*p, manager, p->next >= p->record.moves.size() ? "" : "the board's match ended apart from the record");
        return;
    }
    if (p->idle > StallSeconds) {
        Finish(*p, manager, "the board stopped following the record");
        return;
    }
    if (!manager.WaitingForTap()) return;
    if (j.State() != manager.State()) {
        Finish(*p, manager, "the board left the record");
        return;
    }
    const model::MatchState& s = manager.State();
    if (s.pips == 0) {
        // The die waits: roll the record's next face, or stop at its end.
        const bool more = p->next < p->record.moves.size();
        if (s.Over() || (!more && (!p->record.rolled || p->rolledWaiting))) {
            Finish(*p, manager, "");
            return;
        }
        if ((p->pause -= dt) > 0) return;
        p->pause = GameSpeed::Scaled(PauseBeforeRoll);
        const MatchRecord::Roll roll =
            more ? MatchRecord::Roll{p->record.moves[p->next].face, p->record.moves[p->next].forced}
                 : *p->record.rolled;
        const auto rolled = j.Roll(roll.forced ? std::optional<int32_t>(roll.face) : std::nullopt);
        if (rolled.outcome.pips != roll.face) {
            Finish(*p, manager, "the die gives another face");
            return;
        }
        if (!more)
            p->rolledWaiting = true;
        else if (rolled.outcome.passed != model::PassReason::None)
            ++p->next;
        manager.RollDice(roll.forced ? roll.face - 1 : -1);
        return;
    }
    // The pieces wait: tap the record's piece.
    if (p->next >= p->record.moves.size()) {
        Finish(*p, manager, "");
        return;
    }
    const int32_t piece = p->record.moves[p->next].piece;
    Piece* target = nullptr;
    if (const LudoPlayerData* seat = manager.CurrentSeat())
        for (Piece* candidate : manager.SeatPieces(*seat))
            if (candidate->pieceIndex && *candidate->pieceIndex == piece) target = candidate;
    if (!target || !j.Play(piece)) {
        Finish(*p, manager, "the record's piece cannot move");
        return;
    }
    ++p->next;
    manager.DealPiece({engine::Ref<engine::Component>(target)});
}

}  // namespace match
