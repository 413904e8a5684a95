#include "screens/online/ClientConnection.hpp"

#include <variant>

namespace screens {

ClientConnection::ClientConnection(std::unique_ptr<FrameSocket> socket, online::RoomClient::Options options)
    : socket_(std::move(socket)), client_(options) {}

void ClientConnection::Open(const std::string& url, const online::ClientMessage& first) {
    url_ = url;
    if (const auto* create = std::get_if<online::CreateRoom>(&first)) client_.Create(*create);
    if (const auto* join = std::get_if<online::JoinRoom>(&first)) client_.Join(*join);
    if (const auto* watch = std::get_if<online::WatchRoom>(&first)) client_.Watch(watch->code);
    if (const auto* rejoin = std::get_if<online::RejoinRoom>(&first)) client_.Rejoin(rejoin->code, rejoin->token);
}

void ClientConnection::Flush(int64_t nowMs) {
    if (!socket_) return;
    if (auto moved = client_.TakeRedirect()) {
        url_ = *moved;
        socket_->Close();
    }
    if (client_.TakeOpenRequest()) socket_->Open(url_);
    for (const std::string& frame : client_.TakeOutgoing()) socket_->Send(frame);
    if (client_.TakeCloseRequest()) socket_->Close();
    (void)nowMs;
}

void ClientConnection::Pump(int64_t nowMs, OnlineRoom& room) {
    nowMs_ = nowMs;
    if (socket_)
        for (const FrameSocket::Event& e : socket_->Poll()) {
            if (e.kind == FrameSocket::Event::Kind::Opened) client_.OnOpened(nowMs);
            if (e.kind == FrameSocket::Event::Kind::Message) client_.OnFrame(e.text, nowMs);
            if (e.kind == FrameSocket::Event::Kind::Closed) client_.OnClosed(e.text, nowMs);
        }
    client_.Tick(nowMs);
    Flush(nowMs);
    using Kind = online::ClientEvent::Kind;
    for (online::ClientEvent& e : client_.TakeEvents()) {
        switch (e.kind) {
            case Kind::Connected:
                room.OnLink(false, "");
                break;
            case Kind::Link: {
                const auto link = client_.LinkState();
                room.OnLink(link != online::RoomClient::Link::Open, e.sentence);
                break;
            }
            case Kind::Error:
                room.OnError(e.sentence);
                break;
            default:
                std::visit(
                    [&](const auto& m) {
                        using T = std::decay_t<decltype(m)>;
                        if constexpr (std::is_same_v<T, online::Joined>) room.OnJoined(m);
                        if constexpr (std::is_same_v<T, online::RoomState>) room.OnState(m, nowMs);
                        if constexpr (std::is_same_v<T, online::SeatsView>) room.OnSeats(m);
                        if constexpr (std::is_same_v<T, online::Started>) room.OnStarted(m);
                        if constexpr (std::is_same_v<T, online::TurnView>) room.OnTurn(m, nowMs);
                        if constexpr (std::is_same_v<T, online::OutcomeView>) room.OnOutcome(m, nowMs);
                        if constexpr (std::is_same_v<T, online::EmoteView>) room.OnEmote(m, nowMs);
                        if constexpr (std::is_same_v<T, online::MatchEnd>) room.OnEnd(m);
                    },
                    e.message);
        }
    }
    // What the room sent while handling these goes out in this frame.
    Flush(nowMs);
}

void ClientConnection::AskState(OnlineRoom& room) {
    if (const auto& mirror = client_.Room()) room.OnState(*mirror, nowMs_);
}

void ClientConnection::Close() {
    client_.Leave();
    Flush(nowMs_);
    if (socket_) socket_->Close();
}

}  // namespace screens
