#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SessionSecrets.hpp"
#include "engine/platform/TextSocket.hpp"
#include "online/RoomClient.hpp"

namespace engine {
class Engine;
}

namespace core {

// The game's one door to a room server: a TextSocket and a RoomClient, pumped together. The screens call its
// intents and read TakeEvents(); they never see a socket or a token. The seat's token is kept for a reload or a
// restart (SessionSecrets: the tab's sessionStorage, or a 0600 file in the data folder) while its room is in
// play, and removed when the room ends or is left.
class OnlineLink {
public:
    struct Options {
        online::RoomClient::Options client;
        // The desktop's folder for the kept seat (empty: "online" in the engine's data folder); the page's is
        // the tab's sessionStorage.
        std::filesystem::path secretsFolder;
    };

    // `socket` null: the one engine::MakeTextSocket() gives (none: this build plays nothing online).
    OnlineLink(Options options, std::unique_ptr<engine::TextSocket> socket = nullptr);
    ~OnlineLink();
    OnlineLink(const OnlineLink&) = delete;
    OnlineLink& operator=(const OnlineLink&) = delete;

    // ws:// or wss:// ending in /play; http(s):// is read as the same server's ws(s)://.../play.
    void SetServer(const std::string& url);
    const std::string& Server() const { return server_; }
    bool HasServer() const { return !server_.empty(); }

    void Create(online::CreateRoom setup);
    void Join(online::JoinRoom join);
    void Watch(std::string code);
    // Rejoins the seat kept from an earlier run of this tab or game, on the server it was on; false if none.
    bool Resume();
    void Send(const online::ClientMessage& intent);
    void Leave();

    // Socket events in, the client's frames out; `nowMs` from the engine's unscaled clock.
    void Pump(int64_t nowMs);
    // Pumps from the engine's frame clock by itself, every `everyMs` while a room is being reached or held
    // (an engine timer: the loop keeps waking for the socket while nothing on screen moves).
    void Attach(engine::Engine& engine, uint32_t everyMs = 30);

    std::vector<online::ClientEvent> TakeEvents();
    const online::RoomClient& Client() const { return client_; }
    // Reaching or holding a room: the link wants pumping.
    bool Busy() const;

    static std::optional<std::string> SocketUrl(const std::string& url);

private:
    void Enter();
    void Keep();
    void Schedule();

    Options options_;
    std::unique_ptr<engine::TextSocket> socket_;
    online::RoomClient client_;
    engine::SessionSecrets secrets_;
    std::string server_;
    std::string current_;  // the server or where a cluster sent us
    std::string kept_;     // what the secrets hold now
    std::vector<online::ClientEvent> events_;
    engine::Engine* engine_ = nullptr;
    uint32_t everyMs_ = 30;
    uint64_t timer_ = 0;
    std::shared_ptr<OnlineLink*> self_;
};

}  // namespace core
