/*
 * Takes client messages, steers each to its room, and carries rooms over restarts and, when a
 * cluster is set, between nodes. A message passes the rate limit and the pause check, then makes a
 * room, enters one by its code, or goes to the room its client is already in; rooms answer and
 * write through the port methods Send, Append and Finished. On a cluster their answers wait in
 * outbox_ behind unwritten entries until Flush lets them go. Clients point at rooms by code and
 * rooms at clients by id, so whatever removes one side has to clear the other.
 */
#include "server/Lobby.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/data/AtomicFile.hpp"
#include "online/ProtocolCodec.hpp"
#include "online/SecureRandom.hpp"
#include "server/ClusterMessages.hpp"

namespace server {

using online::ErrorCode;
using Codec = online::ProtocolCodec;

Lobby::Lobby(Options options, const Clock& clock, ClientSink& sink)
    : options_(std::move(options)), clock_(clock), sink_(sink) {}

// Replays each room found in rooms.log and rewrites the log with just the rooms still in play, so
// ended or moved rooms fall out of it. False means the folder or the log could not be used; a
// single room that fails to restore is reported and skipped.
bool Lobby::Open(std::string& error) {
    if (!engine::AtomicFile::MakeFolder(options_.dataDir / "records", error)) return false;
    RoomJournal::Rooms found, keep;
    if (!journal_.Open(options_.dataDir / "rooms.log", found, error)) return false;
    const int64_t now = Now();
    for (auto& [code, entries] : found) {
        // A log that ends with End has nothing left to play. back() relies on the journal listing
        // no room without entries.
        if (entries.back().kind == RoomEntry::Kind::End) continue;
        if (cluster_) {
            // The store's stream is the room's record; the folder only says which rooms were here.
            auto place = cluster_->Locate(code);
            if (place.kind != ClusterRooms::Place::Kind::Here) continue;
            entries = std::move(place.entries);
        }
        std::string why;
        auto room = Room::Restore(code, entries, *this, now, why);
        if (!room) {
            std::fprintf(stderr, "ludo-server: room %s not restored: it %s\n", code.c_str(), why.c_str());
            // Locate made this node the room's holder, so a room that cannot be restored is given
            // up again.
            if (cluster_) cluster_->Let(code);
            continue;
        }
        room->SetTiming(options_.timing);
        if (room->Over()) {
            // Won by its last move, killed before the record was written: write it now.
            if (!std::filesystem::exists(options_.dataDir / "records" / (code + ".json"))) Finished(room->Record());
            continue;
        }
        rooms_.emplace(code, std::move(room));
        keep.push_back({code, std::move(entries)});
    }
    roomsRestored_ = rooms_.size();
    if (!journal_.Rewrite(keep, error)) return false;
    // Ticked only after the rewrite: an entry appended earlier would not be in keep and would be
    // missing from the new log. A room that ends here is retired by a later Lobby::Tick, since
    // erasing it now would break this loop.
    for (auto& [code, room] : rooms_) room->Tick(now);
    return true;
}

// Has to come before the client's first message: Received ignores an id it does not know.
void Lobby::Connected(ClientId client, std::string address) {
    clients_[client].address = std::move(address);
}

void Lobby::Count(ErrorCode code) {
    ++errors_[std::string(online::Name(code))];
}

// Counts the error, then answers. Refusals made by a room itself go out through Send and are not
// in these counts.
void Lobby::Refused(ClientId client, ErrorCode code, const std::string& message) {
    Count(code);
    Out(client, Codec::Encode(online::ErrorView{code, message}));
}

// Counts in windows of one second, each opened by the first message after the last window ran out.
// With a limit of 20, the 20th message in a window passes and the 21st brings the error and the
// close. limited is not reset, so a client is told and closed once.
bool Lobby::OverRate(ClientId id, Client& c) {
    const int64_t now = Now();
    if (now - c.windowStart >= 1000) {
        c.windowStart = now;
        c.inWindow = 0;
    }
    if (++c.inWindow <= options_.intentsPerSecond) return false;
    if (!c.limited) {
        c.limited = true;
        Refused(
            id, ErrorCode::RateLimited,
            "More than " + std::to_string(options_.intentsPerSecond) + " messages a second: the connection closes.");
        // On a cluster the error may be waiting in outbox_; it has to reach the sink before Close,
        // which closes after what was already sent.
        Flush();
        sink_.Close(id);
    }
    return true;
}

void Lobby::Received(ClientId id, const online::ClientMessage& m) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& c = it->second;
    if (OverRate(id, c)) return;
    ++intents_;
    const int64_t now = Now();
    // Leaving and syncing still work during a pause; other messages are turned away before they
    // reach a room.
    if (paused_ && !std::holds_alternative<online::LeaveRoom>(m) && !std::holds_alternative<online::SyncSince>(m)) {
        // Straight out, ahead of what waits for the store: it is about the wait.
        Count(ErrorCode::Internal);
        const char* why = "Play is paused while the rooms' store is away; nothing was changed.";
        return sink_.Send(id, Codec::Encode(online::ErrorView{ErrorCode::Internal, why}));
    }
    if (const auto* create = std::get_if<online::CreateRoom>(&m)) return Create(id, c, *create);
    const std::string* code = nullptr;
    if (const auto* j = std::get_if<online::JoinRoom>(&m)) code = &j->code;
    if (const auto* w = std::get_if<online::WatchRoom>(&m)) code = &w->code;
    if (const auto* r = std::get_if<online::RejoinRoom>(&m)) code = &r->code;
    if (code) {
        Room* room = Find(*code);
        if (!room && cluster_) {
            // When this gives null the client has already been told why, so nothing more is sent.
            room = TakeOver(id, *code);
            if (!room) return;
        }
        if (!room) return Refused(id, ErrorCode::NoRoom, "No room has that code.");
        // Has to run before c.room changes, because LeaveRoom finds the old room through it.
        // Entering the same room again skips this and so keeps the client's seat there.
        if (c.room != *code) LeaveRoom(id, c);
        c.room = *code;
        if (const auto* j = std::get_if<online::JoinRoom>(&m))
            room->Join(id, *j, now);
        else if (const auto* r = std::get_if<online::RejoinRoom>(&m))
            room->Rejoin(id, *r, now);
        else
            room->Watch(id, now);
        // A refused Join or Rejoin leaves the client outside, unless it was already in this room
        // as a watcher or in a seat.
        if (!room->Has(id)) c.room.clear();
        room->Tick(now);
        if (room->Over()) Retire(room->Code());
        return;
    }
    Room* room = c.room.empty() ? nullptr : Find(c.room);
    if (!room) return Refused(id, ErrorCode::NotSeated, "Join or watch a room first.");
    if (std::holds_alternative<online::LeaveRoom>(m)) return LeaveRoom(id, c);
    room->Handle(id, m, now);
    // Retire frees the room, so the pointer must not be used after it.
    if (room->Over()) Retire(room->Code());
}

void Lobby::Create(ClientId id, Client& c, const online::CreateRoom& m) {
    const int64_t now = Now();
    // Times of the rooms this address made, oldest first; those 60 seconds old fall out. With a
    // limit of 30, the 31st room inside a minute is refused.
    auto& made = madeBy_[c.address];
    while (!made.empty() && now - made.front() >= 60'000) made.pop_front();
    if (std::none_of(m.seats.begin(), m.seats.end(), [](const online::SeatSetup& s) { return !s.computer; }))
        return Refused(id, ErrorCode::BadMessage, "A room needs a seat for a person.");
    if (static_cast<int32_t>(made.size()) >= options_.roomsPerMinute)
        return Refused(id, ErrorCode::TooManyRooms, "Too many rooms made from this address in the last minute.");
    std::string code = NewCode();
    if (cluster_) {
        // NewCode knows only this node's codes, so another node may hold the one it picked. InUse
        // brings up to 8 fresh codes, 9 claims in all; Unavailable ends the loop at once.
        ClusterRooms::Claim claim = cluster_->ClaimRoom(code);
        for (int tries = 0; claim == ClusterRooms::Claim::InUse && tries < 8; ++tries)
            claim = cluster_->ClaimRoom(code = NewCode());
        if (claim != ClusterRooms::Claim::Claimed)
            return Refused(id, ErrorCode::Internal, "No room can be made while the rooms' store is away.");
    }
    std::string error;
    auto room = Room::Create(code, m, online::SecureRandom::Next64(), online::SecureRandom::Hex(16), *this, now, error);
    if (!room) {
        // The claim took a lease, and with no room to go with it the lease is given back.
        if (cluster_) cluster_->Let(code);
        return Refused(id, ErrorCode::BadMessage, "The room cannot be made: " + error + ".");
    }
    room->SetTiming(options_.timing);
    // Counted only now, so refused attempts do not use up the address's allowance.
    made.push_back(now);
    ++roomsMade_;
    // The old room is left only once the new one stands, so the refusals above leave the client
    // where it was.
    LeaveRoom(id, c);
    Room& r = *rooms_.emplace(code, std::move(room)).first->second;
    c.room = code;
    // The maker sits down like anyone else, asking for no colour, and gets the first open seat.
    r.Join(id, online::JoinRoom{code, m.name, std::nullopt}, now);
}

// Ends the client's presence, not its claim: the room keeps the seat's token hash, so Rejoin can
// open the seat again.
void Lobby::LeaveRoom(ClientId id, Client& c) {
    if (c.room.empty()) return;
    if (Room* room = Find(c.room)) room->Disconnect(id, Now());
    c.room.clear();
}

void Lobby::Disconnected(ClientId id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    LeaveRoom(id, it->second);
    clients_.erase(it);
}

// The cluster goes first because it may pause play or drop rooms; in a pause no room is ticked.
void Lobby::Tick() {
    if (cluster_) TickCluster();
    if (paused_) return;
    const int64_t now = Now();
    // Codes are collected and retired after the loop, because Retire erases from the map being
    // walked.
    std::vector<std::string> over;
    for (auto& [code, room] : rooms_) {
        if (now >= room->NextDueMs()) room->Tick(now);
        if (room->Over()) over.push_back(code);
    }
    for (const std::string& code : over) Retire(code);
}

// Frees the room and leaves its clients connected but in no room. A client whose c.room already
// names another room keeps that one.
void Lobby::Retire(const std::string& code) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    for (ClientId id : it->second->Clients()) {
        const auto c = clients_.find(id);
        if (c != clients_.end() && c->second.room == code) c->second.room.clear();
    }
    rooms_.erase(it);
}

// The store's copy and the folder's copy are separate: a failed write to the folder is logged and
// stops nothing.
void Lobby::Finished(const online::RoomRecord& record) {
    std::string error;
    const auto file = options_.dataDir / "records" / (record.code + ".json");
    const std::string text = online::RoomRecord::Serialize(record);
    if (cluster_) cluster_->Finished(record.code, text);
    if (!engine::AtomicFile::Write(file, text, error))
        std::fprintf(stderr, "ludo-server: room %s: record not written: %s\n", record.code.c_str(), error.c_str());
}

// The result tells the room whether it may go on. Alone, that is the journal's own answer; on a
// cluster it is whether the entry was queued, and a failed folder write is only logged.
bool Lobby::Append(std::string_view code, const RoomEntry& entry) {
    if (!cluster_) return journal_.Append(code, entry);
    if (!cluster_->Append(code, entry)) return false;
    // Queued for the store, which the outcome waits for; the folder's copy only says which rooms were here.
    if (!journal_.Append(code, entry))
        std::fprintf(stderr, "ludo-server: room %.*s: not written to the folder's journal\n",
                     static_cast<int>(code.size()), code.data());
    return true;
}

// Returns a room now held here and placed in rooms_, or null after answering the client.
Room* Lobby::TakeOver(ClientId id, const std::string& code) {
    auto place = cluster_->Locate(code);
    using Kind = ClusterRooms::Place::Kind;
    switch (place.kind) {
        case Kind::Elsewhere:
            Out(id, ClusterMessages::Moved(code, place.url));
            return nullptr;
        case Kind::Finished:
            Refused(id, ErrorCode::NoRoom, "The match in that room is over.");
            return nullptr;
        case Kind::Unknown:
            Refused(id, ErrorCode::NoRoom, "No room has that code.");
            return nullptr;
        case Kind::Unavailable:
            Refused(id, ErrorCode::Internal, "That room's server is away or the store is: try again in a few seconds.");
            return nullptr;
        case Kind::Here:
            break;
    }
    std::string why;
    auto room = Room::Restore(code, place.entries, *this, Now(), why);
    // Being found Here made this node the holder, so a room that is broken or already over has to
    // be let go as well as refused.
    if (!room || room->Over()) {
        std::fprintf(stderr, "ludo-server: room %s not taken over: it %s\n", code.c_str(),
                     room ? "is over" : why.c_str());
        cluster_->Let(code);
        Refused(id, ErrorCode::NoRoom, "No room has that code.");
        return nullptr;
    }
    room->SetTiming(options_.timing);
    ++roomsRestored_;
    return rooms_.emplace(code, std::move(room)).first->second.get();
}

void Lobby::Tell(const std::string& text) {
    for (const auto& [id, c] : clients_)
        if (!c.room.empty()) sink_.Send(id, text);  // ahead of what waits for the store: it is about the wait
}

void Lobby::Drop(const std::string& code, const std::string& url) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    // Copied before Retire frees the room.
    const std::vector<ClientId> clients = it->second->Clients();
    // What the room said since its last written entry was never so: it goes unsent.
    const auto theirs = [&](const auto& m) { return std::count(clients.begin(), clients.end(), m.first) > 0; };
    // Removal goes by client, so whatever waits for these clients is dropped. Moved then goes
    // straight to the sink, as Out could hold it behind other rooms' entries.
    outbox_.erase(std::remove_if(outbox_.begin(), outbox_.end(), theirs), outbox_.end());
    for (ClientId id : clients) sink_.Send(id, ClusterMessages::Moved(code, url));
    Retire(code);
}

void Lobby::TickCluster() {
    const bool up = cluster_->Available();
    if (!up && !paused_) Pause();
    // Lost rooms are dropped before Resume walks rooms_, so it asks only for rooms still believed
    // to be here.
    for (const std::string& code : cluster_->Tick(rooms_.size(), clients_.size())) Drop(code, "");
    if (up && paused_) Resume();
    Flush();
}

void Lobby::Out(ClientId client, std::string text) {
    // The second test keeps order: once something waits, a direct send would overtake it. The
    // queue is shared, so one room's unwritten entry holds back the other rooms' messages too.
    if (cluster_ && (cluster_->Pending() || !outbox_.empty())) outbox_.emplace_back(client, std::move(text));
    else sink_.Send(client, std::move(text));
}

void Lobby::Flush() {
    if (!cluster_) return;
    if (cluster_->Pending()) {
        const ClusterRooms::Flushed flushed = cluster_->Flush();
        // Comes before the sending below, since Drop takes the lost rooms' unsent messages out of
        // outbox_.
        for (const std::string& code : flushed.lost) Drop(code, "");
        if (!flushed.written) return;  // kept until the store takes it
    }
    std::vector<std::pair<ClientId, std::string>> out;
    // Swapped out first, so a send that leads back to Out does not change the list being walked.
    out.swap(outbox_);
    for (auto& [client, text] : out) sink_.Send(client, std::move(text));
}

void Lobby::Pause() {
    paused_ = true;
    // From here Now() stands still at this moment, less earlier pauses.
    pausedSince_ = clock_.NowMs();
    std::fprintf(stderr, "ludo-server: the rooms' store %s is away: play paused\n", cluster_->Describe().c_str());
    Tell(ClusterMessages::Paused("The rooms' store is away: play waits and nothing is lost."));
}

void Lobby::Resume() {
    // Lets Now() go on from where it stood. Paused at clock 10000 and resumed at 14000 with no
    // earlier pause, pausedMs_ becomes 4000 and Now() is 10000 at both ends.
    pausedMs_ += clock_.NowMs() - pausedSince_;
    paused_ = false;
    std::vector<std::string> gone;
    for (const auto& [code, room] : rooms_)
        if (!cluster_->Resume(code)) gone.push_back(code);
    for (const std::string& code : gone) Drop(code, "");
    std::fprintf(stderr, "ludo-server: the rooms' store is back: play resumed, %zu rooms moved away\n", gone.size());
    // Runs before the notice, so what the rooms had waiting can go out ahead of Resumed.
    Flush();
    Tell(ClusterMessages::Resumed());
}

// The order matters: Close hands its notices to Out, Flush writes the queued entries while the
// leases are still held and then releases the notices, and the leases go last.
void Lobby::Shutdown(const std::string& reason) {
    for (auto& [code, room] : rooms_) room->Close(reason);
    Flush();
    journal_.Sync();
    // The rooms' leases go now, so the next node a client reaches takes its room at once.
    if (cluster_) cluster_->Leave();
}

size_t Lobby::PlayingRooms() const {
    size_t n = 0;
    for (const auto& [code, room] : rooms_) n += room->Playing();
    return n;
}

Room* Lobby::Find(const std::string& code) {
    const auto it = rooms_.find(code);
    return it == rooms_.end() ? nullptr : it->second.get();
}

// Picks a code that neither a live room here nor a record file uses, so a finished match's code
// stays taken while its file exists. Rooms of other nodes show up only in ClaimRoom.
std::string Lobby::NewCode() {
    std::string code(online::RoomCodeLength, ' ');
    do {
        for (char& ch : code) {
            // Rejection sampling keeps every character equally likely.
            uint8_t b = 0;
            do online::SecureRandom::Fill(&b, 1);
            while (b >= 248);
            // The shares are even only while the alphabet's length divides 248; another length
            // needs another bound above.
            ch = online::RoomCodeAlphabet[b % online::RoomCodeAlphabet.size()];
        }
    } while (rooms_.count(code) || std::filesystem::exists(options_.dataDir / "records" / (code + ".json")));
    return code;
}

}  // namespace server
