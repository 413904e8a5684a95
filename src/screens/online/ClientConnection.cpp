/*
 * Carries messages between an online link and the room on screen. Open starts creating, joining or
 * watching; after that each Pump moves the link, turns its waiting events into calls on the room,
 * and moves the link again to send any replies. AskState serves the room from the link's own
 * mirror.
 */
#include "screens/online/ClientConnection.hpp"

#include <type_traits>
#include <variant>

#include "engine/Engine.hpp"

namespace screens {

// Takes over the link, which lives as long as this connection.
ClientConnection::ClientConnection(std::unique_ptr<core::OnlineLink> link) : link_(std::move(link)) {}

std::unique_ptr<RoomConnection> ClientConnection::Make(const std::filesystem::path& secretsFolder) {
    core::OnlineLink::Options options;
    options.secretsFolder = secretsFolder;
    auto link = std::make_unique<core::OnlineLink>(options);
    // Pumped from the engine's clock too, so the loop wakes for the socket while nothing on screen moves.
    link->Attach(engine::Engine::Get());
    return std::make_unique<ClientConnection>(std::move(link));
}

void ClientConnection::Open(const std::string& url, const online::ClientMessage& first) {
    // The server is set before the request below; an empty url leaves the link's own choice in
    // place.
    if (!url.empty()) link_->SetServer(url);
    // The message holds one kind at a time, so at most one of these three runs, and any other kind
    // starts nothing.
    if (const auto* create = std::get_if<online::CreateRoom>(&first)) link_->Create(*create);
    if (const auto* join = std::get_if<online::JoinRoom>(&first)) link_->Join(*join);
    if (const auto* watch = std::get_if<online::WatchRoom>(&first)) link_->Watch(watch->code);
}

void ClientConnection::Pump(int64_t nowMs, OnlineRoom& room) {
    // Kept for AskState, which is given no time of its own.
    nowMs_ = nowMs;
    link_->Pump(nowMs);
    using Kind = online::ClientEvent::Kind;
    for (online::ClientEvent& e : link_->TakeEvents()) {
        switch (e.kind) {
            case Kind::Connected:
                room.OnLink(false, "");
                break;
            case Kind::Link:
                // The first argument is true while the link is down. It is read now, not from the
                // event, so it tells the link's state at the time of handling.
                room.OnLink(link_->Client().LinkState() != online::RoomClient::Link::Open, e.sentence);
                break;
            case Kind::Error:
                room.OnError(e.sentence);
                break;
            default:
                // Picks the room's handler by message type. Each branch compiles for its own type
                // alone, and a type not listed is ignored, so a new message needs a branch here.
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
    // What the room sent while hearing these goes out in this frame.
    link_->Pump(nowMs);
}

// Sends nothing: the room hears the last mirrored state again, stamped with the time of the latest
// Pump. With no mirror yet, it hears nothing.
void ClientConnection::AskState(OnlineRoom& room) {
    if (const auto& mirror = link_->Client().Room()) room.OnState(*mirror, nowMs_);
}

}  // namespace screens
