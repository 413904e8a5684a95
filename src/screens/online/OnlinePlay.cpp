/*
 * Holds the single online session: how connections are made, the server and invite addresses, and
 * the live connection with its room. Create and Join build a first message and go through Open,
 * which drops any earlier session, makes connection and room, then connects; Resume takes up a
 * kept seat instead. From then on Pump carries what the connection hears to the room, and the
 * room's requests go out through the sender given to it in MakeRoom. The factory must be set
 * before any of these, and the server before Create or Join.
 */
#include "screens/online/OnlinePlay.hpp"

#include <cctype>

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "match/setup/CurrentTable.hpp"
#ifndef __EMSCRIPTEN__
#include "screens/online/DiceProof.hpp"
#endif

namespace screens {
namespace {

struct Play {
    OnlinePlay::Factory make;
    OnlinePlay::Sharer share;
    std::string server, inviteBase, invite;
    bool resumeTried = false;  // once a run: at its first home view
    std::unique_ptr<RoomConnection> connection;
    std::shared_ptr<OnlineRoom> room;
};

Play& Current() {
    static Play p;
    return p;
}

// OnlineRoom::Update reads the same clock for the overlay. The two must stay alike, since turn
// deadlines and emote expiries are stored as times on it.
int64_t NowMs() {
    return static_cast<int64_t>(engine::Engine::Get().UnscaledTime() * 1000.0);
}

}  // namespace

void OnlinePlay::SetFactory(Factory make) {
    Current().make = std::move(make);
}

void OnlinePlay::SetServer(std::string url) {
    Current().server = std::move(url);
}

const std::string& OnlinePlay::Server() {
    return Current().server;
}

void OnlinePlay::SetInviteBase(std::string url) {
    Current().inviteBase = std::move(url);
}

std::string OnlinePlay::InviteLink(const std::string& code) {
    std::string base = Current().inviteBase;
    if (base.empty()) {
        // The server's own address serves the page: ws://host:port/play -> http://host:port/
        base = Current().server;
        if (base.rfind("ws://", 0) == 0) base = "http://" + base.substr(5);
        if (base.rfind("wss://", 0) == 0) base = "https://" + base.substr(6);
        // "/play" is cut just when it ends the address; the same text earlier in the path stays.
        if (const size_t play = base.rfind("/play"); play != std::string::npos && play + 5 == base.size())
            base.erase(play);
    }
    // One trailing slash is dropped because the next line adds its own before the query.
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/?room=" + code;
}

void OnlinePlay::SetSharer(Sharer share) {
    Current().share = std::move(share);
}

bool OnlinePlay::Share(const std::string& text) {
    return Current().share && Current().share(text);
}

std::string OnlinePlay::Unavailable() {
    if (!Current().make) return "This build of the game cannot play online.";
    if (Current().server.empty())
        return "No server is set. Start the game with --server ws://HOST:PORT/play, or host one on this computer.";
    return {};
}

std::string OnlinePlay::CleanCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        // The cast to unsigned char is needed: toupper is undefined for negative values, which a
        // plain char can hold for non-ASCII input.
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (online::RoomCodeAlphabet.find(up) != std::string_view::npos && code.size() < online::RoomCodeLength)
            code += up;
    }
    return code;
}

online::CreateRoom OnlinePlay::CreateFromTable(const std::string& name) {
    const match::Table& table = match::CurrentTable::Get();
    online::CreateRoom create;
    for (const match::Seat& s : table.seats) {
        online::SeatSetup seat;
        seat.color = static_cast<int32_t>(s.color);
        seat.computer = s.player == match::SeatPlayer::Computer;
        if (seat.computer) seat.level = match::PolicyName(s.level);  // "easy" to "expert", as a room reads them
        create.seats.push_back(seat);
    }
    // Rules travel as names, and just the options switched on are listed.
    for (match::model::RuleOption o : match::model::RuleSet::All())
        if (table.rules.Has(o)) create.rules.emplace_back(match::model::RuleSet::Name(o));
    create.allowUndo = false;
    create.name = name;
    return create;
}

bool OnlinePlay::Open(const online::ClientMessage& first, bool maker, std::string& sentence) {
    sentence = Unavailable();
    if (!sentence.empty()) return false;
    Play& p = Current();
    // The check above comes first so that a refusal leaves a running session alone. From here on
    // the old session is gone, even when the factory returns null.
    Leave();
    p.connection = p.make();
    if (!p.connection) {
        sentence = "This build of the game cannot play online.";
        return false;
    }
    // The room is made before connecting, so it is in place for the first thing the connection
    // hears.
    MakeRoom(maker);
    p.connection->Open(p.server, first);
    return true;
}

void OnlinePlay::MakeRoom(bool maker) {
    Play& p = Current();
    // The sender looks the connection up at each call instead of holding it. RemoteMatch shares
    // ownership of the room, and a send made after Leave finds no connection and is dropped.
    p.room = std::make_shared<OnlineRoom>(
        [](const online::ClientMessage& m) {
            if (Current().connection) Current().connection->Send(m);
        },
        maker);
#ifndef __EMSCRIPTEN__
    p.room->SetDiceCheck(DiceProof);
#endif
    match::RemoteMatch::Set(p.room);
}

bool OnlinePlay::Resume() {
    Play& p = Current();
    // A call without a factory, or during a session, does not use up the one try.
    if (p.resumeTried || !p.make || p.connection) return false;
    p.resumeTried = true;
    std::unique_ptr<RoomConnection> c = p.make();
    if (!c || !c->Resume()) return false;
    p.connection = std::move(c);
    MakeRoom(false);
    return true;
}

bool OnlinePlay::Create(const std::string& name, std::string& sentence) {
    return Open(CreateFromTable(name), true, sentence);
}

bool OnlinePlay::Join(const std::string& typed, const std::string& name, std::string& sentence) {
    const std::string code = CleanCode(typed);
    if (code.size() != online::RoomCodeLength) {
        sentence = "A room's code has six letters and digits.";
        return false;
    }
    return Open(online::JoinRoom{code, name, std::nullopt}, false, sentence);
}

void OnlinePlay::Rejoin() {
    Play& p = Current();
    if (p.connection && p.room) p.room->Rejoin(p.connection->Token());
}

void OnlinePlay::Leave() {
    // Close has to run while the connection still exists; the room and RemoteMatch's share of it
    // are released afterwards.
    Play& p = Current();
    // The connection says goodbye to the room (its seat stays the person's: the token takes it back).
    if (p.connection) p.connection->Close();
    p.connection.reset();
    p.room.reset();
    match::RemoteMatch::Set(nullptr);
}

void OnlinePlay::SetInvite(std::string code) {
    Current().invite = CleanCode(code);
}

std::string OnlinePlay::TakeInvite() {
    std::string code;
    // The swap leaves the stored code empty, so a second call returns an empty string and the
    // invite is used once.
    code.swap(Current().invite);
    return code;
}

OnlineRoom* OnlinePlay::Room() {
    return Current().room.get();
}

void OnlinePlay::Pump() {
    Play& p = Current();
    if (!p.connection || !p.room) return;
    p.connection->Pump(NowMs(), *p.room);
    // The room is tested again in case handling the events dropped it.
    if (p.room && p.room->TakeWantsState()) p.connection->AskState(*p.room);
}

void OnlinePlay::ResetForTests() {
    Leave();
    Current().make = {};
    Current().resumeTried = false;
    Current().server.clear();
    Current().inviteBase.clear();
}

}  // namespace screens
