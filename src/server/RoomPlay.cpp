// The match side of a room: intents, turns, deadlines and the end.
#include <algorithm>

#include "match/model/MatchModel.hpp"
#include "online/ProtocolCodec.hpp"
#include "server/Room.hpp"

namespace server {

using online::ErrorCode;
using Codec = online::ProtocolCodec;
using match::model::MatchModel;

namespace {

// The order must match Room::By, whose value is cast to the index; there is no range check.
const char* ByName(int by) {
    static const char* const names[] = {"person", "deadline", "computer"};
    return names[by];
}

// Joins several lambdas into one callable for std::visit. Overload resolution prefers the lambda
// naming the exact message type, and the generic one takes the rest.
template <class... F>
struct Visit : F... {
    using F::operator()...;
};
template <class... F>
Visit(F...) -> Visit<F...>;

}  // namespace

// Deals with seats, syncing, emotes and leaving here, and passes the other messages to Act. A
// lambda's return leaves only that lambda, so the Tick at the end runs after a refusal as well.
void Room::Handle(ClientId client, const online::ClientMessage& m, int64_t now) {
    std::visit(Visit{
                   [&](const online::TakeSeat& t) {
                       if (phase_ != Phase::Waiting)
                           return Refuse(client, ErrorCode::AlreadyStarted, "Seats are fixed once the match began.");
                       if (SeatOf(client)) return Refuse(client, ErrorCode::BadMessage, "You hold a seat already.");
                       // Empty when the wanted color, or any seat if none was named, cannot be
                       // had; TakeSeat relies on this check.
                       const auto seat = OpenSeat(t.color);
                       if (!seat) return Refuse(client, ErrorCode::RoomFull, "No such open seat.");
                       TakeSeat(client, *seat, t.name, now);
                   },
                   [&](const online::LeaveSeat&) {
                       const auto seat = SeatOf(client);
                       if (!seat) return Refuse(client, ErrorCode::NotSeated, "You hold no seat.");
                       if (phase_ != Phase::Waiting)
                           return Refuse(client, ErrorCode::AlreadyStarted, "Seats are fixed once the match began.");
                       RoomEntry e;
                       e.kind = RoomEntry::Kind::Free;
                       e.seat = *seat;
                       // Written before the slot changes, so a failed write leaves the client in
                       // its seat.
                       if (!port_.Append(code_, e)) return Refuse(client, ErrorCode::Internal, "Not written down.");
                       Slot& s = slots_[static_cast<size_t>(*seat)];
                       s.tokenHash.clear();
                       s.client.reset();
                       s.name.clear();
                       // Giving up the seat does not leave the room: the client carries on as a
                       // watcher.
                       watchers_.push_back(client);
                       BroadcastSeats();
                   },
                   [&](const online::SyncSince& s) {
                       // True when the outcomes after s.since are all still in history_. With seq_
                       // at 100 and 64 kept, numbers 37 to 100 are there, so since 36 is the
                       // oldest that can be served. A client at 40 lacks 60 outcomes and starts at
                       // index 64 - 60 = 4, which is number 41. Zero, a number ahead of seq_ or
                       // one too far back gets the whole state instead.
                       const bool held = s.since <= seq_ && seq_ - s.since <= history_.size() && s.since > 0;
                       if (!held) return port_.Send(client, Codec::Encode(StateView(now)));
                       for (size_t i = history_.size() - (seq_ - s.since); i < history_.size(); ++i)
                           port_.Send(client, Codec::Encode(history_[i]));
                       // Stored outcomes have had their turn removed, so the current one follows
                       // them.
                       if (phase_ == Phase::Playing) port_.Send(client, Codec::Encode(TurnNow()));
                   },
                   [&](const online::SendEmote& e) {
                       const auto seat = SeatOf(client);
                       if (!seat) return Refuse(client, ErrorCode::NotSeated, "Only seated players send emotes.");
                       Broadcast(Codec::Encode(online::EmoteView{slots_[static_cast<size_t>(*seat)].color, e.emote}));
                   },
                   [&](const online::LeaveRoom&) { Disconnect(client, now); },
                   [&](const auto&) { Act(client, m, now); },
               },
               m);
    // Runs work that is already due, such as a computer's turn at zero delay after this move. The
    // message is handled first, so an action arriving just past its deadline still counts if no
    // earlier Tick has acted on it.
    Tick(now);
}

// Checks run from general to particular: seat, phase, whose turn, then step. Roll and Move do not
// repeat them and write to the journal before the flow sees the intent, so whatever must be
// refused has to be refused here.
void Room::Act(ClientId client, const online::ClientMessage& m, int64_t now) {
    const auto seat = SeatOf(client);
    if (!seat) return Refuse(client, ErrorCode::NotSeated, "Watchers cannot act in the match.");
    Slot& slot = slots_[static_cast<size_t>(*seat)];
    if (std::holds_alternative<online::StartMatch>(m)) {
        if (phase_ != Phase::Waiting) return Refuse(client, ErrorCode::AlreadyStarted, "The match has begun.");
        return StartMatch(now);
    }
    if (phase_ != Phase::Playing) return Refuse(client, ErrorCode::NotStarted, "The match has not begun.");
    const auto& st = flow_->State();
    if (std::holds_alternative<online::UndoMove>(m)) {
        // UndoSeat is compared with the sender's seat rather than the seat to play, because the
        // turn may have passed on since the move. That is also why undo is handled before the turn
        // check below.
        if (!setup_.allowUndo || flow_->Journal().UndoSeat() != *seat)
            return Refuse(client, ErrorCode::UndoRefused,
                          "Only your own last move can be taken back, where the table allows it.");
        RoomEntry e;
        e.kind = RoomEntry::Kind::Undo;
        if (!port_.Append(code_, e)) return Refuse(client, ErrorCode::Internal, "Not written down.");
        const match::FlowResult r = flow_->Handle({match::Intent::Kind::Undo, *seat, -1, std::nullopt});
        if (r.kind != match::FlowResult::Kind::Undone) return Refuse(client, ErrorCode::UndoRefused, r.reason);
        online::OutcomeView o;
        // An undo takes a new number instead of going back to an earlier one, so a client that
        // syncs by number receives it like any other outcome.
        o.seq = ++seq_;
        o.kind = "undone";
        o.color = slot.color;
        o.by = "person";
        o.nextColor = flow_->State().ColorOf(flow_->State().seat);
        Schedule(now);
        Announce(std::move(o));
        return;
    }
    if (st.seat != *seat) return Refuse(client, ErrorCode::NotYourTurn, "It is not your turn.");
    // A person who acts takes the seat back from the computer.
    slot.missed = 0;
    // Must be cleared before the ComputerPlays test, which would otherwise refuse the returning
    // person. It is reached only on the seat's own turn; acting out of turn does not take the seat
    // back.
    if (slot.autoPlayed) {
        slot.autoPlayed = false;
        BroadcastSeats();
    }
    if (ComputerPlays(slot)) return Refuse(client, ErrorCode::NotYourTurn, "The computer plays this seat.");
    if (std::holds_alternative<online::RollDie>(m)) {
        // pips tells the two steps of a turn apart: 0 means a roll is awaited, any other value is
        // a roll waiting for its move.
        if (st.pips != 0) return Refuse(client, ErrorCode::NotYourTurn, "The die waits for a move.");
        // Roll returns false only when the journal write failed, which is before the match
        // changed.
        if (!Roll(By::Person, now)) Refuse(client, ErrorCode::Internal, "The roll could not be written down.");
        return;
    }
    if (const auto* mv = std::get_if<online::MovePiece>(&m)) {
        if (st.pips == 0) return Refuse(client, ErrorCode::NotYourTurn, "Roll the die first.");
        // Checked against the same rules as the moves listed in TurnNow, so a client choosing from
        // that list is not refused here.
        if (!MatchModel::LegalMoves(st, flow_->Rules()).Contains(mv->piece))
            return Refuse(client, ErrorCode::IllegalMove, "That piece may not move with this roll.");
        if (!Move(mv->piece, By::Person, now))
            Refuse(client, ErrorCode::Internal, "The move could not be written down.");
    }
}

void Room::StartMatch(int64_t now) {
    RoomEntry e;
    e.kind = RoomEntry::Kind::Start;
    if (!port_.Append(code_, e)) return;
    phase_ = Phase::Playing;
    const auto& st = flow_->State();
    // The commitment goes out before the first roll, while the seed and nonce stay back until
    // MatchEnd.
    Broadcast(Codec::Encode(online::Started{seq_, commitment_, st.ColorOf(st.seat)}));
    Schedule(now);
    SendTurn();
}

// Rolls for the seat whose turn it is, whoever asked. The outcome is computed once for the journal
// without changing the match, then flow_ makes the roll itself; false means nothing was written
// and nothing changed.
bool Room::Roll(By by, int64_t now) {
    const auto& st = flow_->State();
    const int32_t seat = st.seat;
    RoomEntry e;
    e.kind = RoomEntry::Kind::Roll;
    e.value = MatchModel::Roll(st, flow_->Rules()).outcome.pips;  // the face the die will give, to check a replay
    if (!port_.Append(code_, e)) return false;
    match::Intent in{match::Intent::Kind::Roll, seat, -1, std::nullopt};
    // The intent's kind follows what flow_ knows of the seat, while `by` only labels the outcome
    // sent to clients.
    if (flow_->IsComputer(seat)) in.kind = match::Intent::Kind::ComputerTurn;
    const match::FlowResult r = flow_->Handle(in);
    const match::model::RollOutcome& rolled = r.roll;
    online::OutcomeView o;
    o.seq = ++seq_;
    o.kind = "rolled";
    o.color = st.ColorOf(seat);
    o.pips = rolled.pips;
    o.by = ByName(static_cast<int>(by));
    // A roll with no legal move is reported as passed, and nextColor then names who follows.
    o.passed = rolled.moves.Empty();
    for (uint8_t p : rolled.moves) o.moves.push_back(p);
    o.nextColor = flow_->State().ColorOf(rolled.nextSeat);
    // Has to come after flow_->Handle, since it reads the seat to play from the new state.
    Schedule(now);
    Announce(std::move(o));
    return true;
}

// Moves for the seat whose turn it is. The caller must have checked that the piece is legal; false
// means the journal write failed and the match is as it was.
bool Room::Move(int32_t piece, By by, int64_t now) {
    const int32_t seat = flow_->State().seat;
    match::Intent in{match::Intent::Kind::Move, seat, piece, std::nullopt};
    if (flow_->IsComputer(seat)) {
        in.kind = match::Intent::Kind::ComputerTurn;
        // For a computer seat flow_ decides, and the piece passed in is replaced. It is asked
        // before Handle so that the journal names the piece.
        piece = flow_->ComputerChoice();
    }
    RoomEntry e;
    e.kind = RoomEntry::Kind::Move;
    e.value = piece;
    if (!port_.Append(code_, e)) return false;
    const match::FlowResult r = flow_->Handle(in);
    const match::model::Outcome& out = r.move;
    online::OutcomeView o;
    o.seq = ++seq_;
    o.kind = "moved";
    o.color = out.color;
    o.pips = out.pips;
    o.piece = out.mover.piece;
    o.by = ByName(static_cast<int>(by));
    o.toStep = out.toStep;
    for (size_t i = 0; i < out.captureCount; ++i)
        o.captured.push_back({flow_->State().ColorOf(out.captured[i].seat), out.captured[i].piece});
    // A negative winner means the match goes on.
    if (out.winner >= 0) o.winner = flow_->State().ColorOf(out.winner);
    o.nextColor = flow_->State().ColorOf(out.nextSeat);
    // The winning move is announced before End, so clients see it ahead of MatchEnd. Nothing is
    // scheduled, because End clears the next due time.
    if (flow_->State().Over()) {
        Announce(std::move(o));
        End("won", now);
        return true;
    }
    Schedule(now);
    Announce(std::move(o));
    return true;
}

// The seat's move chosen for it: the computer's level for a computer seat, the Normal level for a person.
void Room::PlayFor(int32_t seat, By by, int64_t now) {
    // Takes one step per call, a roll or a move. Schedule runs in between, so a computer's delay
    // applies to both steps. The seat must be the one to play, since Roll and Move take theirs
    // from the flow.
    const auto& st = flow_->State();
    if (st.pips == 0) {
        (void)Roll(by, now);
        return;
    }
    const auto moves = MatchModel::LegalMoves(st, flow_->Rules());
    if (moves.Empty()) return;
    const Slot& s = slots_[static_cast<size_t>(seat)];
    // Without a policy the first legal move is taken; a policy's answer outside the legal moves is
    // replaced by that one too.
    const int32_t piece = s.policy ? s.policy->Choose(st, flow_->Rules(), moves, choices_) : moves[0];
    (void)Move(moves.Contains(piece) ? piece : moves[0], by, now);
}

void Room::End(const std::string& reason, int64_t now) {
    // The finished record first: killed before the journal's end, a restart finds the room over and its record.
    phase_ = Phase::Over;
    port_.Finished(Record());
    RoomEntry e;
    e.kind = RoomEntry::Kind::End;
    (void)port_.Append(code_, e);
    // Stays empty when the room was abandoned before anyone won.
    std::optional<int32_t> winner;
    if (flow_->State().Over()) winner = flow_->State().ColorOf(flow_->State().winner);
    // The first time clients get the seed and nonce, sent once no roll is left to come.
    Broadcast(Codec::Encode(online::MatchEnd{reason, winner, std::to_string(seed_), nonce_, commitment_}));
    (void)now;
    nextDue_ = INT64_MAX;
}

online::RoomRecord Room::Record() const {
    online::RoomRecord r;
    r.match = flow_->Journal().Record();
    // Bounded by both lists. Computer seats keep whatever name the journal's record gave them.
    for (size_t i = 0; i < slots_.size() && i < r.match.seats.size(); ++i)
        if (!slots_[i].computer) r.match.seats[i].name = slots_[i].name;
    r.code = code_;
    r.commitment = commitment_;
    r.nonce = nonce_;
    r.turnSeconds = setup_.turnSeconds;
    return r;
}

// A new step of the turn begins: its deadline, or when the computer acts for it.
void Room::Schedule(int64_t now) {
    // Sets only the time that applies, and the other keeps its old value. Refresh and Tick
    // therefore choose between the two with the same ComputerPlays test. A 30-second turn begun at
    // 5,000 ends at 35,000.
    if (phase_ == Phase::Playing) {
        if (ComputerPlays(slots_[flow_->State().seat]))
            actionDue_ = now + setup_.computerDelayMs;
        else
            deadline_ = now + int64_t{setup_.turnSeconds} * 1000;
    }
    Refresh();
}

// The earliest of the times that matter now. In an empty room since 5,000 with default timing,
// abandonment falls at 605,000 and a missing person's grace at 65,000; with a turn deadline of
// 35,000, nextDue_ becomes 35,000. With people present and no match running there is nothing to
// wait for.
void Room::Refresh() {
    int64_t due = PeoplePresent() ? INT64_MAX : emptySince_ + timing_.abandonMs;
    if (phase_ == Phase::Playing) {
        due = std::min(due, ComputerPlays(slots_[flow_->State().seat]) ? actionDue_ : deadline_);
        for (const Slot& p : slots_)
            if (!p.tokenHash.empty() && !p.client && !p.autoPlayed) due = std::min(due, p.goneSince + timing_.graceMs);
    }
    nextDue_ = phase_ == Phase::Over ? INT64_MAX : due;
}

// Call it after the slot has changed. If the seat is the one to play, its clock starts afresh from
// `now`, as a person's deadline or a computer's delay; otherwise the running clock is left alone.
void Room::SeatsChanged(int32_t seat, int64_t now) {
    BroadcastSeats();
    if (phase_ == Phase::Playing && flow_->State().seat == seat) {
        Schedule(now);
        SendTurn();  // its deadline changed
    } else {
        Refresh();
    }
}

void Room::Tick(int64_t now) {
    // Bounded: a table of computers at no delay plays a whole match here, and no more than that.
    for (int guard = 0; guard < 100'000 && phase_ != Phase::Over && now >= nextDue_; ++guard) {
        // Tested before the phase, so a room still waiting for its match ends this way too.
        if (!PeoplePresent() && now - emptySince_ >= timing_.abandonMs) return End("abandoned", now);
        if (phase_ != Phase::Playing) {
            Refresh();
            continue;
        }
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& p = slots_[i];
            if (!p.tokenHash.empty() && !p.client && !p.autoPlayed && now - p.goneSince >= timing_.graceMs) {
                // The handover counts from the moment the grace ran out, not from this call. Gone
                // since 10,000 with 60,000 of grace, the seat passes at 70,000 even if Tick comes
                // at 70,400.
                p.autoPlayed = true;
                SeatsChanged(static_cast<int32_t>(i), p.goneSince + timing_.graceMs);
            }
        }
        // Looked up after the grace loop, so a seat just handed over goes down the computer's
        // branch in this same pass.
        const int32_t seat = flow_->State().seat;
        Slot& s = slots_[static_cast<size_t>(seat)];
        if (ComputerPlays(s)) {
            // The step is played as of its due time, so a late Tick catches up without drift. With
            // a delay of 500, a step due at 10,000 and now at 11,200, computers act at 10,000,
            // 10,500 and 11,000, and the next step is due at 11,500.
            if (now >= actionDue_)
                PlayFor(seat, By::Computer, actionDue_);
            else
                Refresh();
        } else if (now >= deadline_) {
            // Both values are taken before PlayFor, which changes pips and, through Schedule, may
            // overwrite deadline_.
            const bool rolling = flow_->State().pips == 0;
            const int64_t at = deadline_;
            PlayFor(seat, By::Deadline, at);
            // A turn is a roll and its move; the turn counts as missed once.
            if (rolling && ++s.missed >= timing_.missedTurnsToAuto) {
                // With a limit of 3, a count of 2 becomes 3 on this missed roll and the computer
                // takes over. If the roll left a move to make, SeatsChanged gives it the
                // computer's delay instead of a person's deadline. Any action by the person on
                // their own turn sets the count back to 0.
                s.autoPlayed = true;
                SeatsChanged(seat, at);
            }
        } else {
            Refresh();
        }
    }
}

online::TurnView Room::TurnNow() const {
    const auto& st = flow_->State();
    online::TurnView t;
    t.seq = seq_;
    t.color = st.ColorOf(st.seat);
    t.awaiting = st.pips == 0 ? "roll" : "move";
    for (uint8_t p : MatchModel::LegalMoves(st, flow_->Rules())) t.moves.push_back(p);
    // Left unset when the computer plays the seat, as no person is being timed.
    if (!ComputerPlays(slots_[st.seat])) t.deadlineMs = int64_t{setup_.turnSeconds} * 1000;
    return t;
}

void Room::SendTurn() {
    if (phase_ == Phase::Playing) Broadcast(Codec::Encode(TurnNow()));
}

// An outcome goes out with the turn that follows it, in one message, and is kept for clients that fall behind.
void Room::Announce(online::OutcomeView o) {
    if (phase_ == Phase::Playing && !flow_->State().Over()) o.turn = TurnNow();
    Broadcast(Codec::Encode(o));
    // The turn belongs to the moment of sending; replayed later it would describe a step already
    // past.
    o.turn.reset();
    history_.push_back(std::move(o));
    if (history_.size() > HistoryKept) history_.pop_front();  // further back, a client gets the whole state
}

// Of the token hash, clients learn only whether one is set.
std::vector<online::SeatView> Room::SeatViews() const {
    std::vector<online::SeatView> out;
    for (const Slot& s : slots_)
        out.push_back({s.color, s.computer ? "computer" : "person", s.level, s.computer ? "Computer" : s.name,
                       !s.tokenHash.empty(), s.client.has_value(), s.autoPlayed});
    return out;
}

void Room::BroadcastSeats() {
    Broadcast(Codec::Encode(online::SeatsView{SeatViews()}));
}

// The whole room in one message, for a client whose gap history_ cannot fill. Its seq tells the
// client which outcome the state already includes.
online::RoomState Room::StateView(int64_t now) const {
    online::RoomState v;
    v.seq = seq_;
    v.code = code_;
    v.phase = phase_ == Phase::Waiting ? "waiting" : phase_ == Phase::Playing ? "playing" : "over";
    v.seats = SeatViews();
    v.rules = setup_.rules;
    v.turnSeconds = setup_.turnSeconds;
    v.allowUndo = setup_.allowUndo;
    // Withheld while waiting, in step with StartMatch, which is where it is first sent.
    if (phase_ != Phase::Waiting) v.commitment = commitment_;
    const auto& st = flow_->State();
    for (int32_t s = 0; s < st.SeatCount(); ++s)
        v.match.steps.push_back({st.Step(s, 0), st.Step(s, 1), st.Step(s, 2), st.Step(s, 3)});
    v.match.color = st.ColorOf(st.seat);
    v.match.pips = st.pips;
    if (st.Over()) v.match.winner = st.ColorOf(st.winner);
    for (uint8_t p : MatchModel::LegalMoves(st, flow_->Rules())) v.match.moves.push_back(p);
    // The time left rather than the full turn, never below zero: a deadline of 30,000 seen at
    // 30,040 gives 0.
    if (phase_ == Phase::Playing && !ComputerPlays(slots_[st.seat]))
        v.deadlineMs = std::max<int64_t>(0, deadline_ - now);
    return v;
}

}  // namespace server
