/*
 * Keeps one client's picture of a room and feeds it to the board, the overlay and the dice check.
 * The On... methods take the server's messages: whole states replace the picture, while outcomes
 * extend it by sequence number and become board steps, held in pending_ until Begin attaches a
 * board. Update pumps the connection, advances the board and sends the player's intents back. When
 * the board and the room may disagree, wantsState_ is raised and OnlinePlay::Pump asks for the
 * whole state. The moves heard are also recorded, so that OnEnd can check them against the
 * revealed seed.
 */
#include "screens/online/OnlineRoom.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "match/GameManager.hpp"
#include "engine/Engine.hpp"
#include "engine/scene/Node.hpp"
#include "match/model/MatchModel.hpp"
#include "match/model/RuleSet.hpp"
#include "screens/online/OnlineOverlay.hpp"
#include "screens/online/OnlinePlay.hpp"

namespace screens {
namespace {

constexpr const char* DiceCheckedLine = "Dice checked: every roll came from the seed committed at the start";

std::optional<match::Level> LevelOf(const std::string& name) {
    return match::LevelFromName(name);
}

}  // namespace

OnlineRoom::OnlineRoom(Sender send, bool maker) : send_(std::move(send)), maker_(maker) {}

// ---- what the server says

void OnlineRoom::OnJoined(const online::Joined& m) {
    code_ = m.code;
    myColor_ = m.color;
    error_.clear();
    // Only a room still joining moves on to waiting; a rejoin in the middle of a match keeps its
    // phase.
    if (phase_ == Phase::Joining) phase_ = Phase::Waiting;
}

void OnlineRoom::OnState(const online::RoomState& m, int64_t nowMs) {
    room_ = m;
    code_ = m.code;
    seats_ = m.seats;
    rules_ = m.rules;
    allowUndo_ = m.allowUndo;
    // A state without a commitment must not wipe the one already heard, which the dice check needs
    // at the end.
    if (!m.commitment.empty()) commitment_ = m.commitment;
    if (m.phase == "waiting") phase_ = Phase::Waiting;
    if (m.phase == "playing") {
        // A state that reaches past the last outcome heard here: the rolls between cannot be checked.
        if (phase_ != Phase::Playing || m.seq != heardSeq_) seenFromStart_ = seenFromStart_ && m.seq == heardSeq_;
        // Entering play at sequence 0 means nothing was missed. Otherwise the record stays
        // complete just when the state ends where this client's hearing did: after outcome 7, a
        // state at 7 keeps it and one at 9 breaks it.
        if (phase_ != Phase::Playing && m.seq == 0) seenFromStart_ = true;
        heardSeq_ = std::max(heardSeq_, m.seq);
        phase_ = Phase::Playing;
    }
    if (m.phase == "over") phase_ = Phase::Over;
    turnColor_ = m.phase == "playing" ? std::optional(m.match.color) : std::nullopt;
    turnMs_ = m.deadlineMs.value_or(0);
    // The deadline arrives as a time remaining and is stored as a moment on the local clock; 0
    // stands for no deadline.
    turnEndsMs_ = m.deadlineMs ? nowMs + *m.deadlineMs : 0;
    // The state replaces the match the waiting steps were meant for, so playing them on top of it
    // would be wrong.
    pending_.clear();
    if (onBoard_) Rebuild();
}

void OnlineRoom::OnSeats(const online::SeatsView& m) {
    seats_ = m.seats;
    // seats_ is what the screens read; the copy inside room_ is kept in line with it.
    if (room_) room_->seats = m.seats;
}

void OnlineRoom::OnStarted(const online::Started& m) {
    phase_ = Phase::Playing;
    commitment_ = m.commitment;
    moves_.clear();
    waitingFace_.reset();
    seenFromStart_ = true;
    heardSeq_ = m.seq;
    turnColor_ = m.firstColor;
    if (!room_) room_ = online::RoomState{};
    room_->phase = "playing";
    room_->seats = seats_;
    room_->code = code_;
    room_->rules = rules_;
    room_->match = {};
    // Where the pieces begin is the rules' (a quick match starts with some of them home).
    room_->match.steps.assign(seats_.size(), {0, 0, 0, 0});
    // If the colours do not form a valid set of seats, the zero steps assigned above stay.
    if (const auto seats = match::model::Seats::Of(Colors())) {
        const auto start = match::model::MatchModel::Start(*seats, match::model::RuleSet::FromNames(rules_), 0, 0);
        for (size_t s = 0; s < seats_.size(); ++s)
            for (int32_t p = 0; p < match::model::MatchState::PiecesPerSeat; ++p)
                room_->match.steps[s][static_cast<size_t>(p)] = start.Step(static_cast<int32_t>(s), p);
    }
    room_->match.color = m.firstColor;
    // Begin lays out room_->match and then plays pending_, so a new start must empty the old
    // steps.
    pending_.clear();
}

void OnlineRoom::OnTurn(const online::TurnView& m, int64_t nowMs) {
    turnColor_ = m.color;
    turnMs_ = m.deadlineMs.value_or(0);
    turnEndsMs_ = m.deadlineMs ? nowMs + *m.deadlineMs : 0;
}

void OnlineRoom::OnOutcome(const online::OutcomeView& m, int64_t nowMs) {
    using Step = match::OnlineBoard::Step;
    // With 4 heard, another 4 is dropped and 5 is taken. A 7 is taken too, but 5 and 6 are
    // missing, so the dice can no longer be checked.
    if (m.seq <= heardSeq_ && m.seq != 0) return;  // heard already
    if (m.seq > heardSeq_ + 1) seenFromStart_ = false;
    heardSeq_ = m.seq;
    std::optional<Step> step;
    // A roll that passes is a complete entry at once. Otherwise its face waits for the move:
    // rolling 6 and then moving piece 2 records face 6 with piece 2. If no face is waiting, the
    // move's own pips are used.
    if (m.kind == "rolled") {
        if (m.passed)
            moves_.push_back({m.pips, match::MatchRecord::Passed, false});
        else
            waitingFace_ = m.pips;
        step = Step{Step::Kind::Rolled, m.color, m.pips};
    } else if (m.kind == "moved") {
        moves_.push_back({waitingFace_.value_or(m.pips), m.piece, false});
        waitingFace_.reset();
        step = Step{Step::Kind::Moved, m.color, m.piece};
    } else if (m.kind == "undone") {
        // The sender's last move and the computers' after it go back; that move's face waits again.
        const auto seatOf = [&](size_t i) { return i < moveColors_.size() ? moveColors_[i] : -1; };
        while (!moves_.empty() && seatOf(moves_.size() - 1) != m.color) {
            moves_.pop_back();
            moveColors_.pop_back();
        }
        if (!moves_.empty()) {
            waitingFace_ = moves_.back().face;
            moves_.pop_back();
            moveColors_.pop_back();
        }
        wantsState_ = true;  // the board cannot take a move back by itself: the whole state lays it out
    }
    while (moveColors_.size() < moves_.size()) moveColors_.push_back(m.color);
    // An outcome that names no next turn clears the turn colour, which also ends the countdown.
    if (m.turn) OnTurn(*m.turn, nowMs);
    if (!m.turn) turnColor_.reset();
    // An undo makes no step: the board gets the whole state instead.
    if (!step) return;
    if (onBoard_)
        board_.Push(*step);
    else
        pending_.push_back(*step);
}

void OnlineRoom::OnEmote(const online::EmoteView& m, int64_t nowMs) {
    emotes_.push_back({m.color, m.emote, nowMs + EmoteMs});
}

void OnlineRoom::OnEnd(const online::MatchEnd& m) {
    end_ = m;
    seed_ = m.seed;
    nonce_ = m.nonce;
    // The commitment heard earlier wins over the one sent with the end, since the check is about
    // what was promised before the rolls.
    if (!m.commitment.empty() && commitment_.empty()) commitment_ = m.commitment;
    phase_ = Phase::Over;
    turnColor_.reset();
    // This must come last: the check reads the end, seed, nonce and commitment stored above.
    CheckDice();
}

void OnlineRoom::OnError(std::string sentence) {
    error_ = std::move(sentence);
    // The server may have refused something the board has already asked for, so the whole state is
    // fetched to bring the two back together.
    if (onBoard_ && phase_ == Phase::Playing) wantsState_ = true;
}

void OnlineRoom::OnLink(bool down, std::string sentence) {
    if (linkDown_ && !down) error_.clear();  // what was refused while away is history once the room is back
    linkDown_ = down;
    banner_ = std::move(sentence);
}

// ---- what the screens read

bool OnlineRoom::CanStart() const {
    if (phase_ != Phase::Waiting) return false;
    int32_t people = 0;
    // The sum counts taken seats of people. Open seats do not prevent a start, as long as one
    // person is seated and the room has two seats or more.
    for (const auto& s : seats_) people += s.player == "person" && s.taken;
    return people >= 1 && seats_.size() >= 2;
}

std::optional<float> OnlineRoom::TurnLeft(int64_t nowMs) const {
    // The share is measured against the time left when the server last gave a deadline. Told 20000
    // ms at 5000, the turn ends at 25000, and at 15000 the share is 0.5. Past the end it stays at
    // 0.
    if (!turnColor_ || turnEndsMs_ == 0 || turnMs_ <= 0) return std::nullopt;
    const auto left = static_cast<float>(std::max<int64_t>(0, turnEndsMs_ - nowMs));
    return std::min(1.0f, left / static_cast<float>(turnMs_));
}

std::string OnlineRoom::SeatNote(int32_t color) const {
    // The order matters: a seat that is both absent and taken over reads "played by the computer",
    // not "away". A person present in their seat, or an unknown colour, gives an empty note.
    for (const auto& s : seats_) {
        if (s.color != color) continue;
        if (s.player == "computer") return "computer";
        if (s.autoPlayed) return "played by the computer";
        if (s.taken && !s.present) return "away";
        if (!s.taken) return "open";
        return "";
    }
    return "";
}

bool OnlineRoom::MineAutoPlayed() const {
    for (const auto& s : seats_)
        if (myColor_ && s.color == *myColor_) return s.autoPlayed;
    return false;
}

std::vector<OnlineRoom::ShownEmote> OnlineRoom::Emotes(int64_t nowMs) const {
    std::vector<ShownEmote> out;
    for (const auto& e : emotes_)
        if (e.untilMs > nowMs) out.push_back(e);
    return out;
}

// ---- what the person here asks for

void OnlineRoom::Start() {
    // The rule is tested again here, so a tap that comes when the room cannot start sends nothing.
    if (CanStart()) send_(online::StartMatch{});
}

void OnlineRoom::SendEmote(const std::string& emote) {
    if (myColor_) send_(online::SendEmote{emote});
}

void OnlineRoom::Rejoin(const std::string& token) {
    if (!code_.empty() && !token.empty()) send_(online::RejoinRoom{code_, token});
}

// ---- the board

std::vector<int32_t> OnlineRoom::Colors() const {
    std::vector<int32_t> colors;
    for (const auto& s : seats_) colors.push_back(s.color);
    return colors;
}

match::Table OnlineRoom::SeatTable() const {
    match::Table t;
    for (const auto& s : seats_) {
        match::Seat seat;
        seat.color = static_cast<match::ColorEnum>(s.color);
        seat.player = match::SeatPlayer::Person;  // nothing is played on this machine
        // A level name that is not recognised leaves the seat's default level.
        if (const auto level = LevelOf(s.level)) seat.level = *level;
        seat.name = match::Table::CutName(s.player == "computer" ? "Computer" : s.name);
        t.seats.push_back(seat);
    }
    t.rules = match::model::RuleSet::FromNames(rules_);
    t.allowUndo = false;
    return t;
}

void OnlineRoom::Begin(match::GameManager& board) {
    // The board counts seats by index, not by colour: with colours 0 and 2, a player of colour 2
    // is seat 1. Somebody without a colour attaches with no seat.
    board_.Attach(board, myColor_ ? std::optional<int32_t>([&] {
                      const auto colors = Colors();
                      const auto at = std::find(colors.begin(), colors.end(), *myColor_);
                      return static_cast<int32_t>(at - colors.begin());
                  }())
                                  : std::nullopt);
    onBoard_ = true;
    if (engine::Node* view = board.GetNode()->Parent()) {
        overlay_ = view->AddComponent<OnlineOverlay>();
        overlay_->board = &board;
    }
    // The order is fixed: Rebuild does nothing until the board is attached, and the pending steps
    // follow from the position it lays out.
    Rebuild();
    for (const auto& s : pending_) board_.Push(s);
    pending_.clear();
}

void OnlineRoom::Rebuild() {
    if (!room_ || !board_.Attached()) return;
    const auto& v = room_->match;
    const auto rules = match::model::RuleSet::FromNames(rules_);
    // The position comes from the last whole state or from the start; outcomes heard since are not
    // written into room_->match.
    const auto state = match::OnlineBoard::StateOf(Colors(), v.steps, v.color, v.pips, v.winner, rules);
    if (!state || !board_.Rebuild(*state, rules)) {
        engine::Log::Error("OnlineRoom: the room's match does not fit the board");
        error_ = "This screen cannot show the room's match.";
    }
}

void OnlineRoom::Update(match::GameManager& board, float) {
    (void)board;
    // A board whose room is no longer the current one must not pump its successor. Pumping comes
    // first, so steps heard in this frame reach the board before it updates.
    if (OnlinePlay::Room() == this) OnlinePlay::Pump();
    board_.Update();
    // The pump for this frame has already run, so the request is picked up at the next one.
    if (board_.OutOfStep()) wantsState_ = true;
    for (const match::Intent& i : board_.TakeIntents()) {
        if (linkDown_) {
            // Not kept for later: a roll asked twice would be wrong. The die comes back with the turn.
            error_ = "Not connected: that was not sent.";
            continue;
        }
        if (i.kind == match::Intent::Kind::Roll) send_(online::RollDie{});
        if (i.kind == match::Intent::Kind::Move) send_(online::MovePiece{i.piece});
    }
    if (OnlineOverlay* o = overlay_.Get())
        o->Refresh(*this, static_cast<int64_t>(engine::Engine::Get().UnscaledTime() * 1000.0));
}

online::RoomRecord OnlineRoom::SeenRecord() const {
    online::RoomRecord r;
    r.code = code_;
    r.commitment = commitment_;
    r.nonce = nonce_;
    for (const auto& s : seats_) {
        match::MatchRecord::Seat seat;
        seat.color = s.color;
        seat.computer = s.player == "computer";
        seat.level = seat.computer ? s.level : "";
        seat.name = s.name;
        r.match.seats.push_back(seat);
    }
    r.match.rules = rules_;
    r.match.allowUndo = allowUndo_;
    // stoull throws on text that is not a number or does not fit 64 bits. The seed then becomes 0
    // instead of the exception leaving the screen's update.
    try {
        r.match.seed = seed_.empty() ? 0 : std::stoull(seed_);
    } catch (...) {
        r.match.seed = 0;
    }
    r.match.moves = moves_;
    // Only a won match must replay to its end; DiceProof skips that test for the others.
    r.match.finished = end_ && end_->reason == "won";
    return r;
}

void OnlineRoom::CheckDice() {
    // The cases go from no claim to a full check: a match that was not won shows no line, and a
    // gap in the record or a missing checker is reported as not checked, never as a failure.
    if (!end_ || end_->reason != "won") {
        diceLine_.clear();
        return;
    }
    if (!seenFromStart_) {
        diceLine_ = "Dice not checked: this screen did not see every roll from the start.";
        return;
    }
    if (!diceCheck_) {
        diceLine_ = "Dice not checked on this screen.";
        return;
    }
    const std::string why = diceCheck_(SeenRecord());
    diceLine_ = why.empty() ? std::string(DiceCheckedLine) : "Dice check FAILED: " + why + ".";
}

}  // namespace screens
