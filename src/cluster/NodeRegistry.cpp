/*
 * Keeps the list of live nodes in the store, as one hash for each node and a sorted set of ids
 * scored by expiry time. Announce renews both and sweeps out expired ids, Leave removes both at
 * once, and List reads the ids not yet expired together with their hashes. UrlOf is a search
 * through List, so each lookup costs a full listing.
 */
#include "cluster/NodeRegistry.hpp"

#include <algorithm>
#include <charconv>

#include "cluster/ClusterKeys.hpp"

namespace cluster {

namespace {

// Put in front of both scripts, which use its local `now` in ms: a TIME of 1700 s and 250900 us
// gives 1700000 + 250 = 1700250.
constexpr const char* NowLua = "local t = redis.call('TIME') local now = t[1] * 1000 + math.floor(t[2] / 1000)\n";

// KEYS: node, nodes. ARGV: id, ttl, url, rooms, connections.
constexpr const char* AnnounceTail = R"(
redis.call('HSET', KEYS[1], 'url', ARGV[3], 'rooms', ARGV[4], 'connections', ARGV[5])
redis.call('PEXPIRE', KEYS[1], ARGV[2])
redis.call('ZADD', KEYS[2], now + tonumber(ARGV[2]), ARGV[1])
redis.call('ZREMRANGEBYSCORE', KEYS[2], '-inf', now)
return 1
)";

// KEYS: nodes. ARGV: the node key's prefix. Returns {id, url, rooms, connections, ...}.
constexpr const char* ListTail = R"(
local out = {}
for _, id in ipairs(redis.call('ZRANGEBYSCORE', KEYS[1], now, '+inf')) do
  local h = redis.call('HMGET', ARGV[1] .. id, 'url', 'rooms', 'connections')
  if h[1] then
    table.insert(out, id) table.insert(out, h[1]) table.insert(out, h[2] or '0') table.insert(out, h[3] or '0')
  end
end
return out
)";

// Text that does not start with a number, or one too large for long long, leaves the value at 0.
long long Number(const std::string& text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

NodeRegistry::NodeRegistry(RedisConnection& r, int ttl)
    : redis(r),
      ttlMs(ttl),
      announceScript(std::string(NowLua) + AnnounceTail),
      listScript(std::string(NowLua) + ListTail) {
    redis.Register(announceScript);
    redis.Register(listScript);
}

bool NodeRegistry::Announce(const NodeStatus& s) {
    auto reply = redis.Command(announceScript.Call(
        {NodeKey(s.id), NodesKey()},
        {s.id, std::to_string(ttlMs), s.publicUrl, std::to_string(s.rooms), std::to_string(s.connections)}));
    return reply && reply->kind == RedisReply::Kind::Integer;
}

// Both commands do nothing when the node is already gone, so a repeat after a lost connection does
// no harm.
bool NodeRegistry::Leave(const std::string& nodeId) {
    auto replies = redis.Pipeline({{"DEL", NodeKey(nodeId)}, {"ZREM", NodesKey(), nodeId}});
    return replies.has_value();
}

std::optional<std::vector<NodeStatus>> NodeRegistry::List() {
    std::string prefix = NodeKey("");
    auto reply = redis.Command(listScript.Call({NodesKey()}, {prefix}));
    if (!reply || reply->kind != RedisReply::Kind::Array) return std::nullopt;
    std::vector<NodeStatus> nodes;
    const auto& e = reply->elements;
    // The script's reply is flat, four elements to a node: 8 elements are read at i = 0 and i = 4,
    // and an incomplete last group would be skipped.
    for (size_t i = 0; i + 3 < e.size(); i += 4)
        nodes.push_back({e[i].text, e[i + 1].text, Number(e[i + 2].text), Number(e[i + 3].text)});
    std::sort(nodes.begin(), nodes.end(), [](const NodeStatus& a, const NodeStatus& b) { return a.id < b.id; });
    return nodes;
}

// Empty both when the store is away and when the node is not listed; a caller that must tell them
// apart needs List.
std::optional<std::string> NodeRegistry::UrlOf(const std::string& nodeId) {
    auto nodes = List();
    if (!nodes) return std::nullopt;
    for (const auto& n : *nodes)
        if (n.id == nodeId) return n.publicUrl;
    return std::nullopt;
}

}  // namespace cluster
