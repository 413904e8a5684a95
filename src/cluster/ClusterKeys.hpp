#pragma once

#include <string>
#include <string_view>

namespace cluster {

// Every key of one room carries the room's code in braces, so a Redis Cluster keeps them in one slot: the scripts
// that touch several of them stay legal there, and rooms spread over the shards by code.
struct RoomKeys {
    explicit RoomKeys(std::string_view code);

    std::string lease;   // string: "node/epoch" with a time to live
    std::string epoch;   // counter: one more each time the lease changes hands
    std::string stream;  // stream: the accepted intents, ids 0-1, 0-2, ...
    std::string seats;   // hash: seat -> SHA-256 of its token
    std::string code;    // string: the node that made the room; keeps the code unique
    std::string record;  // string: the finished match's record
};

// Node keys share one slot of their own, so the registry's scripts see them all.
std::string NodeKey(std::string_view nodeId);
std::string NodesKey();

// Room codes and node ids become parts of keys and log lines: only letters and digits (and - _ for ids) pass.
bool ValidRoomCode(std::string_view code);
bool ValidNodeId(std::string_view id);

}  // namespace cluster
