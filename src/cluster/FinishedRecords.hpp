#pragma once

#include <optional>
#include <string>

#include "cluster/RedisConnection.hpp"
#include "cluster/RedisScript.hpp"

namespace cluster {

// A finished match's record, kept in the store for `ttlSeconds` (an hour by default; the node's folder keeps it
// for good). Keeping it closes the room in one step under its lease: the record is set, the stream that it replaces
// is deleted, the code, epoch and seat hashes get the same time to live, and the lease goes.
class FinishedRecords {
public:
    explicit FinishedRecords(RedisConnection& redis, int ttlSeconds = 3600);

    enum class Kept { Kept, Fenced, Unavailable };
    Kept Keep(const std::string& code, const std::string& fence, const std::string& record);
    // Empty optional when the store is away; an empty string when no record is kept for the code.
    std::optional<std::string> Fetch(const std::string& code);

    int TtlSeconds() const { return ttlSeconds; }

private:
    RedisConnection& redis;
    int ttlSeconds;
    RedisScript keepScript;
};

}  // namespace cluster
