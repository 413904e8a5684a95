/*
 * Claims a room code by writing the node's id under its key, and looks codes up by whether that
 * key exists.
 */
#include "cluster/RoomCodes.hpp"

#include "cluster/ClusterKeys.hpp"

namespace cluster {

RoomCodes::Claim RoomCodes::Take(const std::string& code, const std::string& nodeId) {
    auto reply = redis.Command({"SET", RoomKeys(code).code, nodeId, "NX"});
    if (!reply || reply->IsError()) return Claim::Unavailable;
    // With NX the store answers nil when the key already exists, and writes nothing.
    return reply->IsNil() ? Claim::InUse : Claim::Claimed;
}

std::optional<bool> RoomCodes::Known(const std::string& code) {
    auto reply = redis.Command({"EXISTS", RoomKeys(code).code});
    if (!reply || reply->kind != RedisReply::Kind::Integer) return std::nullopt;
    return reply->integer == 1;
}

}  // namespace cluster
