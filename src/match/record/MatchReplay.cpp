#include "match/record/MatchReplay.hpp"

#include "engine/base/Log.hpp"
#include "match/GameSpeed.hpp"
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

void Finish(Playback& p, const RecordedBoard& board, std::string why) {
    p.done = true;
    const model::MatchState& s = board.State();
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

bool MatchReplay::Begin(RecordedBoard& board) {
    auto& p = Current();
    if (!p) return false;
    std::string error;
    p->journal = MatchJournal::Begin(p->record, error);
    p->next = 0;
    p->rolledWaiting = false;
    p->done = false;
    p->pause = FirstRollDelay;
    if (!p->journal || !board.ShowState(p->journal->State(), p->journal->Rules())) {
        Finish(*p, board, "the record does not fit this board");
        return false;
    }
    return true;
}

void MatchReplay::Update(RecordedBoard& board, float dt) {
    auto& p = Current();
    if (!p || p->done || !p->journal) return;
    MatchJournal& j = *p->journal;
    // The board played a roll with one move by itself (the auto-move setting): that move is the record's.
    // (While the die still rolls, no piece has moved yet.)
    if (j.State().pips != 0 && board.State().pips == 0 && board.State().steps != j.State().steps &&
        p->next < p->record.moves.size() && j.Play(p->record.moves[p->next].piece))
        ++p->next;
    // A board that stops asking for taps (its match ended apart from the record) must not hold the replay.
    p->idle = board.WaitingForTap() ? 0 : p->idle + dt;
    if (board.State().Over()) {
        Finish(*p, board, p->next >= p->record.moves.size() ? "" : "the board's match ended apart from the record");
        return;
    }
    if (p->idle > StallSeconds) {
        Finish(*p, board, "the board stopped following the record");
        return;
    }
    if (!board.WaitingForTap()) return;
    if (j.State() != board.State()) {
        Finish(*p, board, "the board left the record");
        return;
    }
    const model::MatchState& s = board.State();
    if (s.pips == 0) {
        // The die waits: roll the record's next face, or stop at its end.
        const bool more = p->next < p->record.moves.size();
        if (s.Over() || (!more && (!p->record.rolled || p->rolledWaiting))) {
            Finish(*p, board, "");
            return;
        }
        if ((p->pause -= dt) > 0) return;
        p->pause = GameSpeed::Scaled(PauseBeforeRoll);
        const MatchRecord::Roll roll =
            more ? MatchRecord::Roll{p->record.moves[p->next].face, p->record.moves[p->next].forced}
                 : *p->record.rolled;
        const auto rolled = j.Roll(roll.forced ? std::optional<int32_t>(roll.face) : std::nullopt);
        if (rolled.outcome.pips != roll.face) {
            Finish(*p, board, "the die gives another face");
            return;
        }
        if (!more)
            p->rolledWaiting = true;
        else if (rolled.outcome.passed != model::PassReason::None)
            ++p->next;
        board.Roll(roll.forced ? std::optional<int32_t>(roll.face) : std::nullopt);
        return;
    }
    // The pieces wait: tap the record's piece.
    if (p->next >= p->record.moves.size()) {
        Finish(*p, board, "");
        return;
    }
    const int32_t piece = p->record.moves[p->next].piece;
    // The replay ends there either way, so the journal need not go back when the board has no such piece.
    if (!j.Play(piece) || !board.Move(piece)) {
        Finish(*p, board, "the record's piece cannot move");
        return;
    }
    ++p->next;
}

}  // namespace match
