#include "server/Lobby.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/data/AtomicFile.hpp"
#include "online/ProtocolCodec.hpp"
#include "online/SecureRandom.hpp"

namespace server {

using online::ErrorCode;
using Codec = online::ProtocolCodec;

Lobby::Lobby(Options options, const Clock& clock, ClientSink& sink)
    : options_(std::move(options)), clock_(clock), sink_(sink) {}

bool Lobby::Open(std::string& error) {
    if (!engine::AtomicFile::MakeFolder(options_.dataDir / "records", error)) return false;
    RoomJournal::Rooms found, keep;
    if (!journal_.Open(options_.dataDir / "rooms.log", found, error)) return false;
    const int64_t now = clock_.NowMs();
    for (auto& [code, entries] : found) {
        if (entries.back().kind == RoomEntry::Kind::End) continue;
        std::string why;
        auto room = Room::Restore(code, entries, *this, now, why);
        if (!room) {
            std::fprintf(stderr, "ludo-server: room %s not restored: it %s\n", code.c_str(), why.c_str());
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
    for (auto& [code, room] : rooms_) room->Tick(now);
    return true;
}

void Lobby::Connected(ClientId client, std::string address) {
    clients_[client].address = std::move(address);
}

void Lobby::Count(ErrorCode code) {
    ++errors_[std::string(online::Name(code))];
}

void Lobby::Refused(ClientId client, ErrorCode code, const std::string& message) {
    Count(code);
    sink_.Send(client, Codec::Encode(online::ErrorView{code, message}));
}

bool Lobby::OverRate(ClientId id, Client& c) {
    const int64_t now = clock_.NowMs();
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
    const int64_t now = clock_.NowMs();
    if (const auto* create = std::get_if<online::CreateRoom>(&m)) return Create(id, c, *create);
    const std::string* code = nullptr;
    if (const auto* j = std::get_if<online::JoinRoom>(&m)) code = &j->code;
    if (const auto* w = std::get_if<online::WatchRoom>(&m)) code = &w->code;
    if (const auto* r = std::get_if<online::RejoinRoom>(&m)) code = &r->code;
    if (code) {
        Room* room = Find(*code);
        if (!room) return Refused(id, ErrorCode::NoRoom, "No room has that code.");
        if (c.room != *code) LeaveRoom(id, c);
        c.room = *code;
        if (const auto* j = std::get_if<online::JoinRoom>(&m))
            room->Join(id, *j, now);
        else if (const auto* r = std::get_if<online::RejoinRoom>(&m))
            room->Rejoin(id, *r, now);
        else
            room->Watch(id, now);
        if (!room->Has(id)) c.room.clear();
        room->Tick(now);
        if (room->Over()) Retire(room->Code());
        return;
    }
    Room* room = c.room.empty() ? nullptr : Find(c.room);
    if (!room) return Refused(id, ErrorCode::NotSeated, "Join or watch a room first.");
    if (std::holds_alternative<online::LeaveRoom>(m)) return LeaveRoom(id, c);
    room->Handle(id, m, now);
    if (room->Over()) Retire(room->Code());
}

void Lobby::Create(ClientId id, Client& c, const online::CreateRoom& m) {
    const int64_t now = clock_.NowMs();
    auto& made = madeBy_[c.address];
    while (!made.empty() && now - made.front() >= 60'000) made.pop_front();
    if (std::none_of(m.seats.begin(), m.seats.end(), [](const online::SeatSetup& s) { return !s.computer; }))
        return Refused(id, ErrorCode::BadMessage, "A room needs a seat for a person.");
    if (static_cast<int32_t>(made.size()) >= options_.roomsPerMinute)
        return Refused(id, ErrorCode::TooManyRooms, "Too many rooms made from this address in the last minute.");
    const std::string code = NewCode();
    std::string error;
    auto room = Room::Create(code, m, online::SecureRandom::Next64(), online::SecureRandom::Hex(16), *this, now, error);
    if (!room) return Refused(id, ErrorCode::BadMessage, "The room cannot be made: " + error + ".");
    room->SetTiming(options_.timing);
    made.push_back(now);
    ++roomsMade_;
    LeaveRoom(id, c);
    Room& r = *rooms_.emplace(code, std::move(room)).first->second;
    c.room = code;
    r.Join(id, online::JoinRoom{code, m.name, std::nullopt}, now);
}

void Lobby::LeaveRoom(ClientId id, Client& c) {
    if (c.room.empty()) return;
    if (Room* room = Find(c.room)) room->Disconnect(id, clock_.NowMs());
    c.room.clear();
}

void Lobby::Disconnected(ClientId id) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    LeaveRoom(id, it->second);
    clients_.erase(it);
}

void Lobby::Tick() {
    const int64_t now = clock_.NowMs();
    std::vector<std::string> over;
    for (auto& [code, room] : rooms_) {
        if (now >= room->NextDueMs()) room->Tick(now);
        if (room->Over()) over.push_back(code);
    }
    for (const std::string& code : over) Retire(code);
}

void Lobby::Retire(const std::string& code) {
    const auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    for (ClientId id : it->second->Clients()) {
        const auto c = clients_.find(id);
        if (c != clients_.end() && c->second.room == code) c->second.room.clear();
    }
    rooms_.erase(it);
}

void Lobby::Finished(const online::RoomRecord& record) {
    std::string error;
    const auto file = options_.dataDir / "records" / (record.code + ".json");
    if (!engine::AtomicFile::Write(file, online::RoomRecord::Serialize(record), error))
        std::fprintf(stderr, "ludo-server: room %s: record not written: %s\n", record.code.c_str(), error.c_str());
}

void Lobby::Shutdown(const std::string& reason) {
    for (auto& [code, room] : rooms_) room->Close(reason);
    journal_.Sync();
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

std::string Lobby::NewCode() {
    std::string code(online::RoomCodeLength, ' ');
    do {
        for (char& ch : code) {
            // Rejection sampling keeps every character equally likely.
            uint8_t b = 0;
            do online::SecureRandom::Fill(&b, 1);
            while (b >= 248);
            ch = online::RoomCodeAlphabet[b % online::RoomCodeAlphabet.size()];
        }
    } while (rooms_.count(code) || std::filesystem::exists(options_.dataDir / "records" / (code + ".json")));
    return code;
}

}  // namespace server
