#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cluster/Clock.hpp"
#include "cluster/Log.hpp"
#include "cluster/RedisConnection.hpp"
#include "cluster/RedisScript.hpp"

namespace cluster {

struct LeaseTake {
    enum class Result { Taken, Held, Unavailable };
    Result result = Result::Unavailable;
    std::string owner;  // the node holding it, when Held
};

// The leases of the rooms this node owns. A lease is a key with a time to live whose value names the node and an
// epoch that grows each time the room changes hands; every write of a room checks that value in the store, so a
// node that lost its lease (paused, cut off) cannot write after the next owner took over. The node itself stops
// acting on a room before the store's time to live could have run out, counting from before its last renewal.
//
// Each change is logged as one line: "lease take|renew|lost|lapsed|release room=C node=N epoch=E t=MS until=MS".
class RoomLeases {
public:
    RoomLeases(RedisConnection& redis, const Clock& clock, std::string nodeId, LogSink log, int ttlMs = 6000);

    // Set-if-absent on the room's lease; a lease that names this node (a restart of it) is taken again at once,
    // with a new epoch.
    LeaseTake Take(const std::string& code);
    // Renews the leases that are due (a third of the time to live), in one round trip, and drops those that were
    // lost or ran out. Returns the codes dropped; their rooms must stop.
    std::vector<std::string> Tick();
    // Deletes the lease only if it is still ours.
    void Release(const std::string& code);
    // Forgets a lease without a word to the store (a room given up on SIGTERM keeps it until it runs out).
    void Forget(const std::string& code) { held.erase(code); }

    bool Holds(const std::string& code) const;
    // The value writes of the room are fenced with; empty when not held.
    std::string FenceOf(const std::string& code) const;
    std::optional<uint64_t> EpochOf(const std::string& code) const;
    // The node named by the room's lease in the store; empty when nobody holds it or the store is away.
    std::optional<std::string> Owner(const std::string& code);

    size_t Count() const { return held.size(); }
    const std::string& NodeId() const { return nodeId; }
    int TtlMs() const { return ttlMs; }

private:
    struct Held {
        std::string fence;
        uint64_t epoch = 0;
        int64_t deadlineMs = 0;
        int64_t renewAtMs = 0;
    };

    void Note(const char* change, const std::string& code, uint64_t epoch, int64_t untilMs) const;
    int64_t DeadlineFrom(int64_t sentMs) const { return sentMs + ttlMs - ttlMs / 20; }

    RedisConnection& redis;
    const Clock& clock;
    std::string nodeId;
    LogSink log;
    int ttlMs;
    std::map<std::string, Held> held;
    RedisScript takeScript;
    RedisScript renewScript;
    RedisScript releaseScript;
};

}  // namespace cluster
