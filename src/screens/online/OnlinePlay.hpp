#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "online/Protocol.hpp"
#include "screens/online/OnlineRoom.hpp"

namespace screens {

// What the screens need of the network: a connection to one server that carries a room's messages both ways
// and tells the room what it heard. The network layer stands behind it; tests put a fake server there.
class RoomConnection {
public:
    virtual ~RoomConnection() = default;
    // Connects to `url` and, once open, sends `first` (create, join, watch or rejoin).
    virtual void Open(const std::string& url, const online::ClientMessage& first) = 0;
    virtual void Send(const online::ClientMessage& m) = 0;
    // Called every frame: reads the socket and hands `room` every message and change of the link, in order.
    virtual void Pump(int64_t nowMs, OnlineRoom& room) = 0;
    // The board lost the match: the room's whole state, as the connection holds it, goes to `room`.
    virtual void AskState(OnlineRoom& room) = 0;
    // The seat's token, kept only where the connection keeps it (a secret: never shown, logged or put in a link).
    virtual std::string Token() const = 0;
    virtual void Close() = 0;
    // Rejoins the seat kept from an earlier run (a reloaded page, a restarted game); false when none is kept.
    virtual bool Resume() { return false; }
};

// Playing in a room, from the home view's PLAY ONLINE to the end of the match: which server, the connection
// and the room. One at a time.
class OnlinePlay {
public:
    using Factory = std::function<std::unique_ptr<RoomConnection>()>;
    // How connections are made on this platform; none: this build cannot play online.
    static void SetFactory(Factory make);
    // The server's address: the page's own origin, the desktop's --server or its setting. Empty: none set.
    static void SetServer(std::string url);
    static const std::string& Server();
    // The page the invite links open: its own address on the page; on the desktop, the server's web address.
    static void SetInviteBase(std::string url);
    static std::string InviteLink(const std::string& code);
    // Puts `text` on the clipboard (the page may offer its share sheet instead); false where it cannot.
    using Sharer = std::function<bool(const std::string& text)>;
    static void SetSharer(Sharer share);
    static bool Share(const std::string& text);

    // Why nothing online can start now (no server, no network layer), as a sentence; empty when it can.
    static std::string Unavailable();
    // Makes the room for the current table (its people's seats open for friends) / joins the one of `code`.
    // False with the sentence to show when it cannot start.
    static bool Create(const std::string& name, std::string& sentence);
    static bool Join(const std::string& code, const std::string& name, std::string& sentence);
    // Back into the room whose seat an earlier run of this page or game kept (tried once a run); false when none.
    static bool Resume();
    // Takes the seat back after the computer took it over.
    static void Rejoin();
    static void Leave();

    // A room's code the game was opened with (the page's /?room=CODE): the home view joins it once.
    static void SetInvite(std::string code);
    static std::string TakeInvite();

    static OnlineRoom* Room();
    // Called every frame while a room is on screen.
    static void Pump();
    // Tests: a connection of their own, made at once.
    static void ResetForTests();

    // Upper-case, and only the room code's alphabet: what a code field keeps of what is typed.
    static std::string CleanCode(const std::string& typed);
    // The table of the next local match as a room's seats.
    static online::CreateRoom CreateFromTable(const std::string& name);

private:
    static bool Open(const online::ClientMessage& first, bool maker, std::string& sentence);
    static void MakeRoom(bool maker);
};

}  // namespace screens
