#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cluster/RedisConnection.hpp"
#include "cluster/RedisScript.hpp"

namespace cluster {

struct StreamEntry {
    uint64_t seq = 0;
    std::string payload;
    bool operator==(const StreamEntry&) const = default;
};

// Entries of one room to append, numbered from `firstSeq` on, under the lease value `fence`.
struct StreamAppend {
    std::string code;
    std::string fence;
    uint64_t firstSeq = 1;
    std::vector<std::string> payloads;
};

struct AppendResult {
    enum class Result {
        Written,        // every entry is in the stream (some may have been there already, the same)
        Fenced,         // the room's lease is not this one: another node owns the room
        Gap,            // the stream ends before firstSeq - 1
        Diverged,       // an entry already there under the same number differs
        NotReplicated,  // written, but fewer replicas than asked acknowledged it in time
        Unavailable,    // the store is away; nothing is known about what was written
    };
    Result result = Result::Unavailable;
    uint64_t lastSeq = 0;  // the stream's last number after the call, when the store answered
};

// A stream per room holds its accepted intents under ids 0-1, 0-2, ...: the store itself refuses a number twice or
// out of order. An append is a script that checks the lease first, skips entries already written (so a batch sent
// again after a lost reply writes nothing twice) and refuses a gap. With `appendfsync always` the store answers
// after its log reached the disk; with `replicas` > 0 a WAIT after each batch asks that many replicas to have it.
// A room nobody writes to for a day is forgotten by the store (its folder on the node keeps it).
class RoomStream {
public:
    explicit RoomStream(RedisConnection& redis, int replicas = 0, int replicaWaitMs = 1000);

    // All appends in one round trip, so the store writes (and syncs) them together; one result per append.
    std::vector<AppendResult> Append(const std::vector<StreamAppend>& appends);
    // The entries after `afterSeq`, in order; empty when the store is away.
    std::optional<std::vector<StreamEntry>> Read(const std::string& code, uint64_t afterSeq = 0);

private:
    RedisConnection& redis;
    int replicas;
    int replicaWaitMs;
    RedisScript appendScript;
};

}  // namespace cluster
