/*
 * Builds a room from its journal entries and manages who sits in it or watches it. A new room and
 * a restored one both go through Restore, which reads the Head entry and replays the rest with
 * Apply, so the two cannot drift apart. Taking a seat is written through port_ before the room
 * changes, and the player gets a token of which the room keeps only the hash. A lost connection
 * empties the slot's client but not its hash, which is what lets Rejoin find the seat again.
 */
#include "server/Room.hpp"

#include <algorithm>

#include "match/model/MatchModel.hpp"
#include "match/model/PolicyRegistry.hpp"
#include "online/ProtocolCodec.hpp"
#include "online/SecureRandom.hpp"
#include "online/SeedProof.hpp"
#include "online/Sha256.hpp"

namespace server {
namespace {

// The entries that go through the flow and count in seq_. Replaying Head, Seat, Start, Roll, Move
// adds 2.
bool Step(const RoomEntry& e) {
    return e.kind == RoomEntry::Kind::Roll || e.kind == RoomEntry::Kind::Move || e.kind == RoomEntry::Kind::Undo;
}

}  // namespace

using online::ErrorCode;
using Codec = online::ProtocolCodec;
using match::model::MatchModel;

// The fixed prefix sets these hashes apart from other hashes of the same text. Changing it would
// leave the seats already in journals with hashes no token matches.
std::string Room::TokenHash(const std::string& token) {
    return online::Sha256::Hex("ludo-seat-token/1\n" + token);
}

// Restores from the head alone first and writes it only when that worked, so a setup that is
// turned down leaves no entry behind.
std::unique_ptr<Room> Room::Create(const std::string& code, const online::CreateRoom& setup, uint64_t seed,
                                   const std::string& nonce, RoomPort& port, int64_t now, std::string& error) {
    RoomEntry head;
    head.kind = RoomEntry::Kind::Head;
    head.setup = setup;
    // The maker's name is not part of the setup: it arrives with the Seat entry when the maker
    // joins.
    head.setup.name.clear();
    head.seed = seed;
    head.nonce = nonce;
    auto room = Restore(code, {head}, port, now, error);
    if (!room) return nullptr;
    if (!port.Append(code, head)) {
        error = "the room could not be written down";
        return nullptr;
    }
    return room;
}

// Gives null and an error when the head is missing, a computer's level is unknown or the match
// journal refuses the table. The errors set here are worded to follow "it", as in "room X not
// restored: it has no head".
std::unique_ptr<Room> Room::Restore(const std::string& code, const std::vector<RoomEntry>& entries, RoomPort& port,
                                    int64_t now, std::string& error) {
    if (entries.empty() || entries.front().kind != RoomEntry::Kind::Head) {
        error = "has no head";
        return nullptr;
    }
    const RoomEntry& head = entries.front();
    std::unique_ptr<Room> room(new Room(port));
    room->code_ = code;
    room->setup_ = head.setup;
    room->seed_ = head.seed;
    room->nonce_ = head.nonce;
    match::MatchRecord table;
    for (const online::SeatSetup& s : head.setup.seats) {
        // Levels are checked for computer seats only; a person's slot gets the "normal" policy
        // below, whatever level the setup names.
        if (s.computer && !match::model::PolicyRegistry::Find(s.level)) {
            error = "names an unknown level";
            return nullptr;
        }
        table.seats.push_back({s.color, s.computer, s.level, s.computer ? "Computer" : ""});
        Slot slot;
        slot.color = s.color;
        slot.computer = s.computer;
        slot.level = s.level;
        if (!s.computer) slot.policy = match::model::PolicyRegistry::Make("normal");
        room->slots_.push_back(std::move(slot));
    }
    table.rules = head.setup.rules;
    table.seed = head.seed;
    table.allowUndo = head.setup.allowUndo;
    auto journal = match::MatchJournal::Begin(table, error);
    if (!journal) return nullptr;
    room->flow_.emplace(std::move(*journal));
    room->commitment_ = online::SeedProof::Commitment(code, table, head.seed, head.nonce);
    // Unlike seed_, this random start is not kept in the head, so a restored room gets a new one.
    room->choices_ = {online::SecureRandom::Next64(), 0};
    room->emptySince_ = now;
    // Entry 0 is the head. Replay stops once the match is over, so entries after that point are
    // ignored.
    for (size_t i = 1; i < entries.size() && room->phase_ != Phase::Over; ++i) room->Apply(entries[i], now);
    // After a restart nobody is connected yet: the grace period of each person starts now.
    room->Schedule(now);
    return room;
}

// A journal entry replayed: the same steps as the live intent, without writing or sending.
void Room::Apply(const RoomEntry& e, int64_t now) {
    // A negative seat turns into a huge number here and fails the range checks below.
    const auto seat = static_cast<size_t>(e.seat);
    switch (e.kind) {
        case RoomEntry::Kind::Seat:
            if (seat < slots_.size()) {
                slots_[seat].name = e.name;
                slots_[seat].tokenHash = e.tokenHash;
                slots_[seat].goneSince = now;
            }
            break;
        case RoomEntry::Kind::Free:
            // An empty hash is what makes a person's seat open, so this alone frees it; the name
            // stays.
            if (seat < slots_.size()) slots_[seat].tokenHash.clear();
            break;
        case RoomEntry::Kind::Start:
            phase_ = Phase::Playing;
            break;
        case RoomEntry::Kind::Roll:
        case RoomEntry::Kind::Move:
        case RoomEntry::Kind::Undo:
            (void)flow_->Handle(IntentOf(e));
            break;
        case RoomEntry::Kind::End:
            phase_ = Phase::Over;
            break;
        case RoomEntry::Kind::Head:
            break;
    }
    // The last move can end the match with no End entry in the log. Lobby::Open relies on this to
    // notice a win whose record was not written.
    if (flow_->State().Over()) phase_ = Phase::Over;
    seq_ += Step(e);
}

// The intent a journal entry stands for: the seat to act (or, for an undo, whoever the flow finds) and, for the
// computer's own seats, its turn.
match::Intent Room::IntentOf(const RoomEntry& e) const {
    // The seat comes from the flow's state, not from the entry, so entries have to be replayed in
    // the order they were written. On a computer's turn the entry's value is not used either.
    match::Intent in;
    const auto& st = flow_->State();
    in.seat = st.seat;
    if (e.kind == RoomEntry::Kind::Undo) {
        in.kind = match::Intent::Kind::Undo;
        in.seat = -1;
    } else if (flow_->IsComputer(st.seat)) {
        in.kind = match::Intent::Kind::ComputerTurn;
    } else {
        in.kind = e.kind == RoomEntry::Kind::Roll ? match::Intent::Kind::Roll : match::Intent::Kind::Move;
        in.piece = e.value;
    }
    return in;
}

bool Room::Has(ClientId client) const {
    return SeatOf(client) || std::find(watchers_.begin(), watchers_.end(), client) != watchers_.end();
}

// Seated clients are taken off watchers_ when they sit down or rejoin, so nobody is listed twice
// and gets a broadcast twice.
std::vector<ClientId> Room::Clients() const {
    std::vector<ClientId> out = watchers_;
    for (const Slot& s : slots_)
        if (s.client) out.push_back(*s.client);
    return out;
}

std::optional<int32_t> Room::SeatOf(ClientId client) const {
    // An empty client equals no id, so computer seats and abandoned seats are passed over.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].client == client) return static_cast<int32_t>(i);
    return std::nullopt;
}

// Finds the first person's seat without a token hash, of the given colour if there is one. A seat
// whose player has only lost the connection still has its hash and is not open.
std::optional<int32_t> Room::OpenSeat(std::optional<int32_t> color) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.computer && s.tokenHash.empty() && (!color || s.color == *color)) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

void Room::Refuse(ClientId client, ErrorCode code, std::string message) {
    port_.Send(client, Codec::Encode(online::ErrorView{code, std::move(message)}));
}

void Room::Broadcast(const std::string& text) {
    for (ClientId c : Clients()) port_.Send(c, text);
}

void Room::TakeSeat(ClientId client, int32_t seat, const std::string& name, int64_t now) {
    // Hex counts bytes and each gives two digits, hence the half.
    const std::string token = online::SecureRandom::Hex(online::TokenHexDigits / 2);
    RoomEntry e;
    e.kind = RoomEntry::Kind::Seat;
    e.seat = seat;
    // Seats count from 0 and names from 1: seat 0 without a name becomes "Player 1".
    e.name = name.empty() ? "Player " + std::to_string(seat + 1) : name;
    e.tokenHash = TokenHash(token);
    // Written before anything changes, so a failed write leaves the slot and the watchers as they
    // were.
    if (!port_.Append(code_, e)) return Refuse(client, ErrorCode::Internal, "The seat could not be written down.");
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), client), watchers_.end());
    Slot& s = slots_[static_cast<size_t>(seat)];
    s.name = e.name;
    s.tokenHash = e.tokenHash;
    s.client = client;
    s.missed = 0;
    s.autoPlayed = false;
    // The one time the token itself is sent: Rejoin answers with an empty one.
    port_.Send(client, Codec::Encode(online::Joined{code_, s.color, token}));
    port_.Send(client, Codec::Encode(StateView(now)));
    SeatsChanged(seat, now);
}

void Room::Join(ClientId client, const online::JoinRoom& m, int64_t now) {
    if (phase_ != Phase::Waiting) return Refuse(client, ErrorCode::AlreadyStarted, "The match has begun: watch it.");
    const auto seat = OpenSeat(m.color);
    if (!seat) return Refuse(client, ErrorCode::RoomFull, "No open seat: watch the room instead.");
    TakeSeat(client, *seat, m.name, now);
}

void Room::Watch(ClientId client, int64_t now) {
    // A seated client that asks to watch keeps its seat and is not listed as a watcher too.
    if (!Has(client)) watchers_.push_back(client);
    port_.Send(client, Codec::Encode(online::Joined{code_, std::nullopt, {}}));
    port_.Send(client, Codec::Encode(StateView(now)));
}

// Finds the seat by its token's hash in any phase of the match, and moves the seat to this client
// even if another connection still has it.
void Room::Rejoin(ClientId client, const online::RejoinRoom& m, int64_t now) {
    const std::string hash = TokenHash(m.token);
    for (Slot& s : slots_) {
        if (s.tokenHash.empty() || !online::Sha256::SameSecret(hash, s.tokenHash)) continue;
        // The earlier connection is told before it is replaced; the same client rejoining gets no
        // such notice.
        if (s.client && *s.client != client)
            port_.Send(*s.client, Codec::Encode(online::ClosingView{"rejoined elsewhere"}));
        watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), client), watchers_.end());
        s.client = client;
        s.missed = 0;
        const bool wasAuto = s.autoPlayed;
        s.autoPlayed = false;
        port_.Send(client, Codec::Encode(online::Joined{code_, s.color, {}}));
        port_.Send(client, Codec::Encode(StateView(now)));
        // A seat that was being played for goes through SeatsChanged, which needs its index: the
        // slot's distance from the start of slots_, so the third slot gives 2.
        if (wasAuto)
            SeatsChanged(static_cast<int32_t>(&s - slots_.data()), now);
        else
            BroadcastSeats(), Refresh();
        return;
    }
    // The answer is the same for a wrong token and for one whose seat was freed.
    Refuse(client, ErrorCode::BadToken, "That token opens no seat of this room.");
}

// A watcher simply goes. A player's slot loses its client and notes the time, but stays taken.
void Room::Disconnect(ClientId client, int64_t now) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), client), watchers_.end());
    const auto seat = SeatOf(client);
    if (!seat) return;
    Slot& s = slots_[static_cast<size_t>(*seat)];
    s.client.reset();
    s.goneSince = now;
    // Asked after the reset, so the last player to go starts the empty time. Watchers do not count
    // as people present.
    if (!PeoplePresent()) emptySince_ = now;
    BroadcastSeats();
    Refresh();
}

bool Room::PeoplePresent() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.client.has_value(); });
}

// Only tells the clients: no entry is written and the phase stays, so the room can be restored
// later.
void Room::Close(const std::string& reason) {
    Broadcast(Codec::Encode(online::ClosingView{reason}));
}

}  // namespace server
