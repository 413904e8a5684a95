#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cluster/RedisConnection.hpp"
#include "cluster/RedisScript.hpp"

namespace cluster {

struct NodeStatus {
    std::string id;
    std::string publicUrl;
    long long rooms = 0;
    long long connections = 0;
};

// The nodes alive, for redirects, /health and /metrics. Each node announces itself every few seconds with a time
// to live; a node that stops announcing drops out of the list by itself. The store's own clock stamps the entries,
// so nodes on machines with different clocks agree on who is alive.
class NodeRegistry {
public:
    explicit NodeRegistry(RedisConnection& redis, int ttlMs = 10000);

    [[nodiscard]] bool Announce(const NodeStatus& status);
    [[nodiscard]] bool Leave(const std::string& nodeId);
    // Sorted by id; empty optional when the store is away.
    std::optional<std::vector<NodeStatus>> List();
    // The public URL of a live node.
    std::optional<std::string> UrlOf(const std::string& nodeId);

private:
    RedisConnection& redis;
    int ttlMs;
    RedisScript announceScript;
    RedisScript listScript;
};

}  // namespace cluster
