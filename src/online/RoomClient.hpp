#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/Protocol.hpp"
#include "online/RoomMirror.hpp"
#include "online/ServerMessages.hpp"

namespace online {

// What the screens hear from a room, in order.
struct ClientEvent {
    enum class Kind { Connected, Joined, State, Seats, Started, Turn, Outcome, Emote, End, Error, Link };
    Kind kind = Kind::Link;
    ServerMessage message;  // the payload for Joined..Error
    std::string sentence;   // Error / Link: the words to show ("Reconnecting…", "No room has that code.")
};

// One client's side of a room, without I/O, threads or a clock of its own: the caller opens the socket when
// TakeOpenRequest() says so, hands over what it reads and the time, and sends TakeOutgoing(). It keeps a mirror
// of the room current from every message, holds outcomes that come early until the gap fills, drops those it
// already has, and after a drop reopens with backoff and rejoins with the seat's token.
class RoomClient {
public:
    enum class Link { Idle, Connecting, Open, Reconnecting, Failed };
    struct Options {
        int64_t firstBackoffMs = 1000;
        int64_t maxBackoffMs = 30000;
        int64_t gapWaitMs = 500;      // an outcome missing this long is asked for with `sync`
        int32_t triesBeforeRoom = 5;  // opens that fail before any room was reached, then Failed
        int32_t maxRedirects = 3;     // `moved` in a row before giving up on a cluster
    };

    // Two constructors rather than `Options = {}`: a default argument of a nested struct with member
    // initializers is refused inside its own class. `RoomClient c;` and `RoomClient c(options);` both hold.
    RoomClient();
    explicit RoomClient(Options options);

    void Create(CreateRoom setup);
    void Join(JoinRoom join);
    void Watch(std::string code);
    void Rejoin(std::string code, std::string token);
    // roll, move, undo, start, emote, take-seat ... once in a room. Sent only on an open link: an intent made
    // while the link is down is dropped with a sentence, never queued (a roll made twice is wrong).
    void Send(const ClientMessage& intent);
    void Leave();

    void OnOpened(int64_t nowMs);
    void OnFrame(std::string_view text, int64_t nowMs);
    void OnClosed(std::string_view why, int64_t nowMs);
    void Tick(int64_t nowMs);

    bool TakeOpenRequest();                     // true: (re)open the socket now
    bool TakeCloseRequest();                    // true: close the socket (after sending what is queued)
    std::optional<std::string> TakeRedirect();  // a cluster's `moved`: open this URL instead
    std::vector<std::string> TakeOutgoing();    // frames to send, in order
    std::vector<ClientEvent> TakeEvents();

    Link LinkState() const { return link_; }
    const std::optional<RoomState>& Room() const { return mirror_.Room(); }
    std::optional<int32_t> MyColor() const { return myColor_; }
    uint64_t LastSeq() const { return lastSeq_; }
    const std::string& Code() const { return code_; }
    bool Over() const { return over_; }  // the match ended (or the room was abandoned)
    // A secret: never logged, never in a URL; kept only in memory here (its owner may keep it for a reload).
    const std::string& Token() const { return token_; }
    // The wait before the next reopen, once the link dropped (0 while it is up).
    int64_t BackoffMs() const { return backoffMs_; }

private:
    void Reset();
    void Enter(ClientMessage entry);
    void SendEntry();
    void Queue(const ClientMessage& m);
    void Emit(ClientEvent::Kind kind, ServerMessage message, std::string sentence = {});
    void Say(ClientEvent::Kind kind, std::string sentence);
    void Dropped(int64_t nowMs, const std::string& sentence);
    void Fail(std::string sentence);
    void Handle(ServerMessage m, int64_t nowMs);
    void HandleOutcome(OutcomeView o, int64_t nowMs);
    void HandleError(const ErrorView& e);
    void Drain();

    Options options_;
    Link link_ = Link::Idle;
    bool openRequest_ = false;
    bool closeRequest_ = false;
    std::optional<std::string> redirect_;
    std::vector<std::string> outgoing_;
    std::vector<ClientEvent> events_;

    std::optional<ClientMessage> entry_;  // create / join / watch, sent once the link opens
    bool inRoom_ = false;                 // a `joined` was heard
    bool watching_ = false;
    bool over_ = false;       // the match ended: a drop now is no reason to come back
    bool entrySent_ = false;  // a create or join went out and has no answer yet
    std::string code_;
    std::string token_;
    std::optional<int32_t> myColor_;
    RoomMirror mirror_;
    uint64_t lastSeq_ = 0;
    std::map<uint64_t, OutcomeView> held_;  // outcomes ahead of lastSeq_+1
    std::optional<TurnView> heldTurn_;      // a turn ahead of the outcomes held
    int64_t gapSinceMs_ = -1;

    int64_t backoffMs_ = 0;
    int64_t reopenAtMs_ = 0;
    int32_t failedOpens_ = 0;
    int32_t redirects_ = 0;
};

}  // namespace online
