#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "online/Protocol.hpp"
#include "server/Clock.hpp"
#include "server/ClusterRooms.hpp"
#include "server/Room.hpp"
#include "server/RoomJournal.hpp"
#include "server/RoomPort.hpp"

namespace server {

// Where the lobby's messages go: the network layer, or a test.
class ClientSink {
public:
    virtual ~ClientSink() = default;
    virtual void Send(ClientId client, std::string text) = 0;
    // Closes the connection after what was sent to it (a client's fault: the room goes on).
    virtual void Close(ClientId client) = 0;
};

// Every room of the server and which client is in which. Runs on one thread: a room's intents run one after
// another, and nothing here takes a lock.
class Lobby final : public RoomPort {
public:
    struct Options {
        std::filesystem::path dataDir;  // rooms.log and records/
        int32_t roomsPerMinute = 30;    // rooms one address may make in a minute
        int32_t intentsPerSecond = 20;  // per connection; one over is answered once, then the connection closes
        Room::Timing timing;
    };
    Lobby(Options options, const Clock& clock, ClientSink& sink);
    // Rooms shared with other nodes through the store; before Open. Without it the lobby stands alone.
    void UseCluster(ClusterRooms* cluster) { cluster_ = cluster; }
    bool Paused() const { return paused_; }
    // On a cluster, what rooms send waits until their entries are in the store: Flush writes every room's
    // entries in one round trip, then sends what waited. True when something waits for a flush.
    bool NeedsFlush() const { return cluster_ && (cluster_->Pending() || !outbox_.empty()); }
    void Flush();

    // Restores the unfinished rooms an earlier run left in the data folder.
    [[nodiscard]] bool Open(std::string& error);
    void Connected(ClientId client, std::string address);
    void Received(ClientId client, const online::ClientMessage& m);
    // A frame the edge refused: the error goes to the client; the room goes on.
    void Refused(ClientId client, online::ErrorCode code, const std::string& message);
    void Disconnected(ClientId client);
    void Tick();
    // Stops: every client hears why, the journal is synced.
    void Shutdown(const std::string& reason);
    void Sync() { journal_.Sync(); }

    // Figures for /health and /metrics.
    size_t RoomCount() const { return rooms_.size(); }
    size_t PlayingRooms() const;
    size_t ClientCount() const { return clients_.size(); }
    uint64_t Intents() const { return intents_; }
    const std::map<std::string, uint64_t>& Errors() const { return errors_; }
    uint64_t RoomsMade() const { return roomsMade_; }
    uint64_t RoomsRestored() const { return roomsRestored_; }
    Room* Find(const std::string& code);

    // RoomPort
    void Send(ClientId client, std::string text) override { Out(client, std::move(text)); }
    bool Append(std::string_view code, const RoomEntry& entry) override;
    void Finished(const online::RoomRecord& record) override;

private:
    struct Client {
        std::string address;
        std::string room;
        int64_t windowStart = 0;
        int32_t inWindow = 0;
        bool limited = false;
    };
    void Create(ClientId id, Client& c, const online::CreateRoom& m);
    void Enter(ClientId id, Client& c, const std::string& code);
    void LeaveRoom(ClientId id, Client& c);
    void Retire(const std::string& code);
    bool OverRate(ClientId id, Client& c);
    std::string NewCode();
    void Count(online::ErrorCode code);
    // Rooms' time: the clock less the time play was paused, so no deadline runs out while the store is away.
    int64_t Now() const { return (paused_ ? pausedSince_ : clock_.NowMs()) - pausedMs_; }
    Room* TakeOver(ClientId id, const std::string& code);
    void Drop(const std::string& code, const std::string& url);
    void TickCluster();
    void Pause();
    void Resume();
    void Tell(const std::string& text);
    void Out(ClientId client, std::string text);

    Options options_;
    const Clock& clock_;
    ClientSink& sink_;
    RoomJournal journal_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::unordered_map<ClientId, Client> clients_;
    std::unordered_map<std::string, std::deque<int64_t>> madeBy_;  // address: when its recent rooms were made
    uint64_t intents_ = 0, roomsMade_ = 0, roomsRestored_ = 0;
    std::map<std::string, uint64_t> errors_;
    ClusterRooms* cluster_ = nullptr;
    std::vector<std::pair<ClientId, std::string>> outbox_;
    bool paused_ = false;
    int64_t pausedSince_ = 0;
    int64_t pausedMs_ = 0;
};

}  // namespace server
