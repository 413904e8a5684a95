/*
 * Builds the store's key names for rooms and nodes, and checks the codes and ids that go into
 * them. The builders paste their argument in unchecked, so text from outside has to pass
 * ValidRoomCode or ValidNodeId first.
 */
#include "cluster/ClusterKeys.hpp"

#include <algorithm>

namespace cluster {

namespace {

bool Alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Code "AB12" with part "log" gives "ludo:{AB12}:log".
std::string RoomKey(std::string_view code, std::string_view part) {
    std::string key = "ludo:{";
    key += code;
    key += "}:";
    key += part;
    return key;
}

}  // namespace

RoomKeys::RoomKeys(std::string_view c)
    : lease(RoomKey(c, "lease")),
      epoch(RoomKey(c, "epoch")),
      stream(RoomKey(c, "log")),
      seats(RoomKey(c, "seats")),
      code(RoomKey(c, "code")),
      record(RoomKey(c, "record")) {}

// An empty id gives the bare prefix "ludo:{nodes}:", which NodeRegistry::List hands to its script.
std::string NodeKey(std::string_view nodeId) {
    return "ludo:{nodes}:" + std::string(nodeId);
}
std::string NodesKey() {
    return "ludo:{nodes}";
}

bool ValidRoomCode(std::string_view code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), Alnum);
}

bool ValidNodeId(std::string_view id) {
    return !id.empty() && id.size() <= 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return Alnum(c) || c == '-' || c == '_'; });
}

}  // namespace cluster
