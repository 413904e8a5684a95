#pragma once

#include <optional>
#include <string>

#include "cluster/RedisConnection.hpp"

namespace cluster {

// Room codes unique across the nodes: a code is claimed with set-if-absent before its room is made.
class RoomCodes {
public:
    explicit RoomCodes(RedisConnection& redis) : redis(redis) {}

    enum class Claim { Claimed, InUse, Unavailable };
    // A node that draws a code in use draws another.
    Claim Take(const std::string& code, const std::string& nodeId);
    // True when the code names a room, open or finished and still kept; empty when the store is away.
    std::optional<bool> Known(const std::string& code);

private:
    RedisConnection& redis;
};

}  // namespace cluster
