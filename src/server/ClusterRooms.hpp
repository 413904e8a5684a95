#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/Clock.hpp"
#include "cluster/FinishedRecords.hpp"
#include "cluster/NodeRegistry.hpp"
#include "cluster/RedisConnection.hpp"
#include "cluster/RoomCodes.hpp"
#include "cluster/RoomLeases.hpp"
#include "cluster/RoomStream.hpp"
#include "cluster/SeatTokens.hpp"
#include "server/Clock.hpp"
#include "server/RoomEntry.hpp"

namespace server {

// This node's part of a cluster that shares one Redis: which rooms it owns (a lease each), their entries in the
// room's stream, numbered, written before an outcome is sent, and where a room owned elsewhere lives.
class ClusterRooms {
public:
    struct Options {
        cluster::RedisUrl url;
        std::string nodeId;
        std::string publicUrl;
        int leaseMs = 6000;
        int recordTtlSeconds = 3600;
    };
    ClusterRooms(Options options, const Clock& clock, cluster::LogSink log);
    ~ClusterRooms();

    // A fresh code for a room made here: unique across the nodes, its lease taken.
    enum class Claim { Claimed, InUse, Unavailable };
    Claim ClaimRoom(const std::string& code);

    // Queued for the room's stream; false when this node does not hold the room. Nothing queued counts as
    // written until Flush says so: the outcomes that follow wait for it.
    [[nodiscard]] bool Append(std::string_view code, const RoomEntry& entry);
    // Every room's queued entries in one round trip, so the store syncs them together. `written` is false when
    // some are still queued (the store away): they go again, unchanged, with the next flush. `lost`: rooms whose
    // entries the store refused under their lease; they are no longer this node's.
    struct Flushed {
        bool written = true;
        std::vector<std::string> lost;
    };
    Flushed Flush();
    bool Pending() const { return pending_ > 0 || !records_to_keep_.empty(); }

    // Where a room this node does not hold lives.
    struct Place {
        enum class Kind { Here, Elsewhere, Finished, Unknown, Unavailable };
        Kind kind = Kind::Unavailable;
        std::vector<RoomEntry> entries;  // Here: taken over, the room's entries from its stream
        std::string url;                 // Elsewhere: the owner's public URL
    };
    Place Locate(const std::string& code);

    // The match ended: once its last entries are written, its record is kept for a while and the room's lease
    // and stream go.
    void Finished(const std::string& code, const std::string& recordText);
    // A room this node stops holding without an end (it goes to another node, or the node stops).
    void Let(const std::string& code);

    // Renews the leases and announces the node. Returns the rooms this node no longer holds.
    std::vector<std::string> Tick(size_t rooms, size_t connections);
    // After the store was away: the room is held again and its stream is as the room, or false (gone elsewhere).
    [[nodiscard]] bool Resume(const std::string& code);

    // Whether the store can be reached now (tries again when a retry is due).
    bool Available() { return redis_.Available(); }
    bool Holds(const std::string& code) const { return leases_.Holds(code); }
    void Leave();
    // The live nodes of the cluster, for /health and /metrics.
    std::optional<std::vector<cluster::NodeStatus>> Nodes() { return nodes_.List(); }

    uint64_t CommandsSent() const { return redis_.CommandsSent(); }
    uint64_t RoundTrips() const { return redis_.RoundTrips(); }
    const std::string& NodeId() const { return options_.nodeId; }
    std::string Describe() const { return options_.url.Describe(); }

private:
    struct SeatHash {
        int32_t seat = 0;
        std::string hash;  // empty: freed
    };
    struct Held {
        uint64_t seq = 0;    // the last entry of the room in its stream
        uint64_t epoch = 0;  // of the lease
        std::vector<std::string> queued;
        std::vector<SeatHash> seats;
    };
    bool Take(const std::string& code, uint64_t seq);
    void KeepRecords();
    void Forget(const std::string& code);

    Options options_;
    const Clock& clock_;
    cluster::LogSink log_;
    cluster::RedisConnection redis_;
    cluster::RoomLeases leases_;
    cluster::RoomStream stream_;
    cluster::RoomCodes codes_;
    cluster::SeatTokens seats_;
    cluster::FinishedRecords records_;
    cluster::NodeRegistry nodes_;
    std::map<std::string, Held> held_;
    size_t pending_ = 0;  // entries queued over all rooms
    std::map<std::string, std::string> records_to_keep_;
    int64_t announceAtMs_ = 0;
};

}  // namespace server
