/*
 * Runs a room connection as a state machine: calls and socket events change its state, and
 * whatever is meant for the outside waits until a Take method collects it. Enter() sends the
 * opening message on an open link, or asks for a link and leaves the sending to OnOpened(). Each
 * frame is decoded and passed to Handle(), which updates the mirror before it emits the event.
 * Outcomes are applied in number order; early ones wait until Drain() can reach them. Tick() has
 * to be called regularly, since reopening after a drop and asking for missing outcomes both depend
 * on it.
 */
#include "online/RoomClient.hpp"

#include <algorithm>
#include <utility>

#include "online/ErrorSentence.hpp"
#include "online/ProtocolCodec.hpp"

namespace online {
namespace {

constexpr size_t MaxHeld = 512;  // outcomes held ahead of a gap; past that the client asks for all of it again

// Rounds up to whole seconds: 1000 ms gives "1 s" and 1500 ms gives "2 s".
std::string Seconds(int64_t ms) {
    return std::to_string((ms + 999) / 1000) + " s";
}

// An error after which staying connected cannot help.
bool Fatal(ErrorCode code, bool inRoom) {
    if (code == ErrorCode::BadVersion || code == ErrorCode::BadToken) return true;
    // These three end the attempt only while no room has been reached.
    return !inRoom && (code == ErrorCode::NoRoom || code == ErrorCode::RoomFull || code == ErrorCode::TooManyRooms);
}

bool SocketUrl(const std::string& url) {
    // rfind() from position 0 tests the prefix alone, and in lower case only. Spaces and control
    // characters anywhere in the address refuse it.
    return (url.rfind("ws://", 0) == 0 || url.rfind("wss://", 0) == 0) &&
           std::none_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

RoomClient::RoomClient() : RoomClient(Options{}) {}

RoomClient::RoomClient(Options options) : options_(options) {}

void RoomClient::Create(CreateRoom setup) {
    Enter(std::move(setup));
}

void RoomClient::Join(JoinRoom join) {
    Enter(std::move(join));
}

void RoomClient::Watch(std::string code) {
    Enter(WatchRoom{std::move(code)});
}

void RoomClient::Rejoin(std::string code, std::string token) {
    Enter(RejoinRoom{std::move(code), std::move(token)});
}

// Clears what belongs to one room but leaves the link state, the queued frames and the events
// alone. Leave() relies on this: the LeaveRoom it has just queued is still there to be sent.
void RoomClient::Reset() {
    inRoom_ = false;
    over_ = false;
    watching_ = false;
    entry_.reset();
    entrySent_ = false;
    myColor_.reset();
    mirror_.Clear();
    lastSeq_ = 0;
    held_.clear();
    heldTurn_.reset();
    gapSinceMs_ = -1;
    token_.clear();
    code_.clear();
    redirects_ = 0;
    failedOpens_ = 0;
    backoffMs_ = 0;
}

void RoomClient::Enter(ClientMessage entry) {
    Reset();
    // A rejoin is kept as code and token instead of as an entry, so SendEntry() builds it the same
    // way for a first rejoin and after a drop.
    if (auto* r = std::get_if<RejoinRoom>(&entry)) {
        code_ = r->code;
        token_ = r->token;
        entry_.reset();
    } else {
        if (auto* w = std::get_if<WatchRoom>(&entry)) code_ = w->code;
        entry_ = std::move(entry);
    }
    if (link_ == Link::Open) {
        SendEntry();
    } else {
        link_ = Link::Connecting;
        openRequest_ = true;
    }
}

// The token comes first because it claims the seat already held. A watcher has none and watches
// again by code, and the stored entry serves until a room has answered. The sync is added only
// when there is a mirror to bring up to date.
void RoomClient::SendEntry() {
    if (!token_.empty() && !code_.empty()) {
        Queue(RejoinRoom{code_, token_});
        if (mirror_.Room()) Queue(SyncSince{lastSeq_});
    } else if (watching_ && !code_.empty()) {
        Queue(WatchRoom{code_});
        if (mirror_.Room()) Queue(SyncSince{lastSeq_});
    } else if (entry_) {
        Queue(*entry_);
        entrySent_ = true;
    }
}

void RoomClient::Send(const ClientMessage& intent) {
    if (link_ != Link::Open || !inRoom_) {
        Say(ClientEvent::Kind::Error, link_ == Link::Open ? "Not in a room yet: that was not sent."
                                                          : "Not connected, so that was not sent: it can be done "
                                                            "again when the connection is back.");
        return;
    }
    Queue(intent);
}

void RoomClient::Leave() {
    if (link_ == Link::Open && inRoom_) Queue(LeaveRoom{});
    if (link_ != Link::Idle) closeRequest_ = true;
    link_ = Link::Idle;
    openRequest_ = false;
    Reset();
}

void RoomClient::OnOpened(int64_t) {
    // An open that arrives after Leave() or a failure is ignored, so it cannot revive the client.
    if (link_ == Link::Idle || link_ == Link::Failed) return;
    link_ = Link::Open;
    failedOpens_ = 0;
    Say(ClientEvent::Kind::Connected, "Connected.");
    SendEntry();
}

void RoomClient::OnFrame(std::string_view text, int64_t nowMs) {
    if (link_ != Link::Open) return;
    std::string detail;
    ErrorCode why = ErrorCode::BadMessage;
    auto m = ProtocolCodec::DecodeServer(text, &detail, &why);
    if (!m) {
        if (why == ErrorCode::UnknownType) return;  // a newer server's news: nothing this client acts on
        if (why == ErrorCode::BadVersion) return Fail(ErrorSentence::For(ErrorCode::BadVersion));
        return Say(ClientEvent::Kind::Error, detail);
    }
    Handle(std::move(*m), nowMs);
}

void RoomClient::OnClosed(std::string_view, int64_t nowMs) {
    if (link_ == Link::Idle || link_ == Link::Failed) return;
    if (over_) {
        link_ = Link::Idle;
        return;
    }
    if (link_ == Link::Connecting) ++failedOpens_;
    // An entry that went out without an answer is not repeated, because the server may already
    // have acted on it. A rejoin has a token and so passes this check.
    if (!inRoom_ && token_.empty() && entrySent_)
        return Fail("The connection dropped before the server answered: try again.");
    // With the default of 5, the fifth failed open in a row gives up. Once a room has been reached
    // there is no such limit.
    if (!inRoom_ && failedOpens_ >= options_.triesBeforeRoom)
        return Fail("The server cannot be reached: check its address, or try again later.");
    // With the defaults the waits run 1, 2, 4, 8, 16 and then 30 seconds. They start over when a
    // `joined` is heard, not when the link opens, so a link that opens and drops again keeps
    // backing off.
    backoffMs_ = backoffMs_ == 0 ? options_.firstBackoffMs : std::min(backoffMs_ * 2, options_.maxBackoffMs);
    reopenAtMs_ = nowMs + backoffMs_;
    link_ = Link::Reconnecting;
    Say(ClientEvent::Kind::Link, inRoom_ || !token_.empty()
                                     ? "Reconnecting…"
                                     : "The server cannot be reached: trying again in " + Seconds(backoffMs_) + ".");
}

void RoomClient::Tick(int64_t nowMs) {
    if (link_ == Link::Reconnecting && nowMs >= reopenAtMs_) {
        link_ = Link::Connecting;
        openRequest_ = true;
    }
    // With lastSeq_ at 7 and outcome 9 arriving at 1000 ms, a tick at 1500 ms asks for everything
    // since 7. Restarting the clock spaces further requests by the same wait.
    if (link_ == Link::Open && gapSinceMs_ >= 0 && nowMs - gapSinceMs_ >= options_.gapWaitMs) {
        Queue(SyncSince{lastSeq_});
        gapSinceMs_ = nowMs;
    }
}

// Reading a request also clears it, as with the other Take methods, so the caller has to act on
// what it gets.
bool RoomClient::TakeOpenRequest() {
    return std::exchange(openRequest_, false);
}

bool RoomClient::TakeCloseRequest() {
    return std::exchange(closeRequest_, false);
}

std::optional<std::string> RoomClient::TakeRedirect() {
    return std::exchange(redirect_, std::nullopt);
}

std::vector<std::string> RoomClient::TakeOutgoing() {
    return std::exchange(outgoing_, {});
}

std::vector<ClientEvent> RoomClient::TakeEvents() {
    return std::exchange(events_, {});
}

void RoomClient::Queue(const ClientMessage& m) {
    outgoing_.push_back(ProtocolCodec::Encode(m));
}

void RoomClient::Emit(ClientEvent::Kind kind, ServerMessage message, std::string sentence) {
    events_.push_back({kind, std::move(message), std::move(sentence)});
}

void RoomClient::Say(ClientEvent::Kind kind, std::string sentence) {
    // The ClosingView only fills the payload. Readers must go by the kind, and an Error event made
    // here holds no ErrorView.
    Emit(kind, ClosingView{}, std::move(sentence));
}

void RoomClient::Fail(std::string sentence) {
    link_ = Link::Failed;
    closeRequest_ = true;
    openRequest_ = false;
    Say(ClientEvent::Kind::Error, std::move(sentence));
}

void RoomClient::Handle(ServerMessage m, int64_t nowMs) {
    using K = ClientEvent::Kind;
    if (auto* j = std::get_if<Joined>(&m)) {
        inRoom_ = true;
        entry_.reset();
        entrySent_ = false;
        redirects_ = 0;
        backoffMs_ = 0;
        code_ = j->code;
        myColor_ = j->color;
        watching_ = !j->color;
        // A `joined` without a token keeps the one already known, so the seat can still be
        // reclaimed after a later drop.
        if (!j->token.empty()) token_ = j->token;
        j->token.clear();  // the screens never see the secret
        return Emit(K::Joined, std::move(m));
    }
    if (auto* s = std::get_if<RoomState>(&m)) {
        // A state replaces the mirror and sets lastSeq_ outright. Drain() then drops held outcomes
        // the state already covers and applies those that follow: after a state at 10, a held 9
        // goes, 11 is applied and 13 keeps waiting.
        mirror_.Replace(*s);
        lastSeq_ = s->seq;
        Emit(K::State, std::move(m));
        return Drain();
    }
    if (auto* s = std::get_if<SeatsView>(&m)) {
        mirror_.Seats(s->seats);
        return Emit(K::Seats, std::move(m));
    }
    if (auto* s = std::get_if<Started>(&m)) {
        mirror_.Start(*s);
        return Emit(K::Started, std::move(m));
    }
    if (auto* t = std::get_if<TurnView>(&m)) {
        if (t->seq < lastSeq_) return;  // older than what the mirror shows
        // The turn belongs after outcomes not yet heard, so it waits for Drain(). Only the latest
        // such turn is kept, and the gap clock starts unless it is already running.
        if (t->seq > lastSeq_) {
            heldTurn_ = *t;
            if (gapSinceMs_ < 0) gapSinceMs_ = nowMs;
            return;
        }
        mirror_.Turn(*t);
        return Emit(K::Turn, std::move(m));
    }
    if (auto* o = std::get_if<OutcomeView>(&m)) return HandleOutcome(std::move(*o), nowMs);
    if (std::holds_alternative<EmoteView>(m)) return Emit(K::Emote, std::move(m));
    if (auto* e = std::get_if<MatchEnd>(&m)) {
        // From here on OnClosed() goes to Idle instead of reconnecting.
        over_ = true;
        mirror_.End(*e);
        return Emit(K::End, std::move(m));
    }
    if (auto* e = std::get_if<ErrorView>(&m)) return HandleError(*e);
    if (auto* c = std::get_if<ClosingView>(&m)) {
        // Failing here prevents a reconnect, which would send the token again and claim the seat
        // back from the other screen.
        if (c->reason == "rejoined elsewhere") return Fail("This seat was taken up on another screen.");
        return Say(K::Link, "The server is stopping: the game reconnects when it is back.");
    }
    if (auto* moved = std::get_if<MovedView>(&m)) {
        // With the default of 3, three redirects in a row are followed and the fourth fails; a
        // `joined` resets the count. An empty address is allowed and reopens without setting a
        // redirect.
        if (++redirects_ > options_.maxRedirects || (!moved->url.empty() && !SocketUrl(moved->url)))
            return Fail("The servers keep sending this game elsewhere: try again later.");
        if (!moved->url.empty()) redirect_ = moved->url;
        // The same message goes again on the new link; the old one is closed without a drop.
        link_ = Link::Connecting;
        openRequest_ = true;
        closeRequest_ = true;
        return;
    }
    if (std::holds_alternative<PausedView>(m))
        return Say(K::Link, "Play is paused while the server's store is away; nothing is lost.");
    if (std::holds_alternative<ResumedView>(m)) {
        Say(K::Link, "Play goes on.");
        if (inRoom_) Queue(SyncSince{lastSeq_});
    }
}

void RoomClient::HandleOutcome(OutcomeView o, int64_t nowMs) {
    if (o.seq <= lastSeq_ || held_.count(o.seq)) return;  // heard already
    if (o.seq == lastSeq_ + 1) {
        lastSeq_ = o.seq;
        mirror_.Apply(o);
        Emit(ClientEvent::Kind::Outcome, std::move(o));
        return Drain();
    }
    // The held outcomes can be dropped because the sync asks again for all that follows lastSeq_.
    // The one just received is still stored below.
    if (held_.size() >= MaxHeld) {
        held_.clear();
        heldTurn_.reset();
        Queue(SyncSince{lastSeq_});
    }
    held_.emplace(o.seq, std::move(o));
    if (gapSinceMs_ < 0) gapSinceMs_ = nowMs;
}

void RoomClient::Drain() {
    // With lastSeq_ at 7 and 8, 9 and 11 held, this applies 8 and 9 and stops before 11. The map
    // is sorted by number, so looking at its first entry is enough.
    while (!held_.empty() && held_.begin()->first <= lastSeq_ + 1) {
        OutcomeView o = std::move(held_.begin()->second);
        held_.erase(held_.begin());
        if (o.seq <= lastSeq_) continue;
        lastSeq_ = o.seq;
        mirror_.Apply(o);
        Emit(ClientEvent::Kind::Outcome, std::move(o));
    }
    // A held turn is shown only if it stands exactly at lastSeq_; one that has been overtaken is
    // discarded.
    if (heldTurn_ && heldTurn_->seq <= lastSeq_) {
        if (heldTurn_->seq == lastSeq_) {
            mirror_.Turn(*heldTurn_);
            Emit(ClientEvent::Kind::Turn, *heldTurn_);
        }
        heldTurn_.reset();
    }
    // The gap clock stops only when nothing is waiting; otherwise Tick() goes on asking.
    if (held_.empty() && !heldTurn_) gapSinceMs_ = -1;
}

void RoomClient::HandleError(const ErrorView& e) {
    const bool fatal = Fatal(e.code, inRoom_);
    if (e.code == ErrorCode::BadToken || (e.code == ErrorCode::NoRoom && !token_.empty())) {
        token_.clear();  // the seat is gone: a reload must not try it again
        if (e.code == ErrorCode::NoRoom) {
            Emit(ClientEvent::Kind::Error, e, "That room has ended.");
            return Fail("That room has ended.");
        }
    }
    // Sets the failed state directly instead of through Fail(), so that the single event below
    // carries the ErrorView. An error that is not fatal leaves the link open.
    if (fatal) {
        link_ = Link::Failed;
        closeRequest_ = true;
        openRequest_ = false;
        entry_.reset();
        entrySent_ = false;
    }
    Emit(ClientEvent::Kind::Error, e, ErrorSentence::For(e.code));
}

}  // namespace online
