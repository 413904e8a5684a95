/*
 * Keeps an optional room current from server messages; until Replace supplies one, the other
 * updates return without effect. Apply pushes an entry for each move it plays and pops entries on
 * an undo, so that stack must describe the room now held: Clear and Replace both empty it. Colours
 * become indexes through SeatIndex, which works because seats and steps run in parallel.
 */
#include "online/RoomMirror.hpp"

namespace online {

void RoomMirror::Clear() {
    room_.reset();
    applied_.clear();
}

void RoomMirror::Replace(RoomState state) {
    room_ = std::move(state);
    applied_.clear();
}

void RoomMirror::Seats(const std::vector<SeatView>& seats) {
    if (room_) room_->seats = seats;
}

void RoomMirror::Start(const Started& s) {
    if (!room_) return;
    room_->phase = "playing";
    room_->commitment = s.commitment;
    room_->match.color = s.firstColor;
}

void RoomMirror::End(const MatchEnd& e) {
    if (!room_) return;
    room_->phase = "over";
    room_->match.winner = e.winner;
}

int RoomMirror::SeatIndex(int32_t color) const {
    if (!room_) return -1;
    // Bounded by both lists, since Seats replaces the seats without touching steps; an index
    // returned here is valid in each.
    for (size_t i = 0; i < room_->seats.size() && i < room_->match.steps.size(); ++i)
        if (room_->seats[i].color == color) return static_cast<int>(i);
    return -1;
}

void RoomMirror::Apply(const OutcomeView& o) {
    if (!room_) return;
    room_->seq = o.seq;
    MatchView& match = room_->match;
    if (o.kind == "rolled") {
        match.color = o.color;
        match.pips = o.passed ? 0 : o.pips;
        match.moves = o.passed ? std::vector<int32_t>{} : o.moves;
    } else if (o.kind == "moved") {
        const int seat = SeatIndex(o.color);
        if (seat >= 0) {
            auto& steps = room_->match.steps;
            // Read before steps is overwritten below. A piece going from 10 to 16 that captures
            // one at 40 stores fromStep 10 and a captured step of 40, and an undo writes both
            // back.
            Applied a{o.seq, o.color, o.pips, o.piece, steps[seat][o.piece], {}};
            for (const auto& c : o.captured) {
                const int other = SeatIndex(c[0]);
                if (other < 0) continue;
                a.captured.push_back({c[0], c[1], steps[other][c[1]]});
                steps[other][c[1]] = 0;
            }
            steps[seat][o.piece] = o.toStep;
            applied_.push_back(std::move(a));
        }
        match.pips = 0;
        match.moves.clear();
        match.winner = o.winner;
    } else if (o.kind == "undone") {
        // Back to before the sender's last move, with the computers' moves after it.
        while (!applied_.empty()) {
            const Applied a = applied_.back();
            applied_.pop_back();
            auto& steps = room_->match.steps;
            // A `seats` since then may have changed the table: only seats still there are put back.
            if (const int seat = SeatIndex(a.color); seat >= 0) steps[seat][a.piece] = a.fromStep;
            for (const auto& c : a.captured)
                if (const int other = SeatIndex(c[0]); other >= 0) steps[other][c[1]] = c[2];
            match.pips = a.pips;
            match.winner.reset();
            if (a.color == o.color) break;
        }
    }
    // Runs for each kind and replaces the colour a roll set above; a turn, when present, is
    // applied last and has the final word on colour and moves.
    match.color = o.nextColor;
    if (o.turn) Turn(*o.turn);
}

void RoomMirror::Turn(const TurnView& t) {
    if (!room_) return;
    room_->match.color = t.color;
    room_->match.moves = t.moves;
    // A TurnView carries no pips, so when a move is awaited the value set by the roll or the undo
    // has to stay.
    if (t.awaiting == "roll") room_->match.pips = 0;
    room_->deadlineMs = t.deadlineMs;
}

}  // namespace online
