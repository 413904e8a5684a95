/*
 * Three Lua scripts change a lease in the store, and `held` mirrors the leases this node has won.
 * Take adds an entry, Tick extends or drops entries, and Release removes one. Holds, FenceOf and
 * EpochOf answer from the map alone, while Owner asks the store. Renewal happens only in Tick, so
 * it has to run well within the time to live or the leases lapse.
 */
#include "cluster/RoomLeases.hpp"

#include <charconv>

#include "cluster/ClusterKeys.hpp"

namespace cluster {

namespace {

// KEYS: lease, epoch. ARGV: node, ttl. Returns {1, value} when taken, {0, value} when another node holds it.
constexpr const char* TakeLua = R"(
local current = redis.call('GET', KEYS[1])
if current and string.match(current, '^(.*)/') ~= ARGV[1] then return {0, current} end
local value = ARGV[1] .. '/' .. redis.call('INCR', KEYS[2])
redis.call('SET', KEYS[1], value, 'PX', ARGV[2])
return {1, value}
)";

// KEYS: lease. ARGV: value, ttl.
constexpr const char* RenewLua = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('PEXPIRE', KEYS[1], ARGV[2]) end
return 0
)";

// KEYS: lease. ARGV: value.
constexpr const char* ReleaseLua = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)";

// Reads the number after the last slash: "n1/7" gives 7. Without a slash or a number the result is
// 0.
uint64_t EpochIn(const std::string& fence) {
    uint64_t epoch = 0;
    auto slash = fence.rfind('/');
    if (slash != std::string::npos) std::from_chars(fence.data() + slash + 1, fence.data() + fence.size(), epoch);
    return epoch;
}

// Cuts at the last slash, as the greedy pattern in the take script does, so a node id may itself
// contain slashes: "a/b/7" gives "a/b".
std::string NodeIn(const std::string& fence) {
    return fence.substr(0, fence.rfind('/'));
}

}  // namespace

RoomLeases::RoomLeases(RedisConnection& r, const Clock& c, std::string id, LogSink l, int ttl)
    : redis(r),
      clock(c),
      nodeId(std::move(id)),
      log(std::move(l)),
      ttlMs(ttl),
      takeScript(TakeLua),
      renewScript(RenewLua),
      releaseScript(ReleaseLua) {
    redis.Register(takeScript);
    redis.Register(renewScript);
    redis.Register(releaseScript);
}

void RoomLeases::Note(const char* change, const std::string& code, uint64_t epoch, int64_t untilMs) const {
    if (!log) return;
    std::string line = std::string("lease ") + change + " room=" + code + " node=" + nodeId +
                       " epoch=" + std::to_string(epoch) + " t=" + std::to_string(clock.NowMs());
    // Callers pass 0 when the lease has ended and there is no deadline to print.
    if (untilMs > 0) line += " until=" + std::to_string(untilMs);
    log(line);
}

// Each successful take raises the epoch, even when the same node takes again: "n1/4" is followed
// by "n1/5", and from then on the old value no longer passes a comparison in the store.
LeaseTake RoomLeases::Take(const std::string& code) {
    RoomKeys keys(code);
    // Read before the command goes out, because the store starts its time to live later than this.
    // With 6000 ms and `sent` at 10000, the local deadline is 15700 and the first renewal is due
    // at 12000.
    int64_t sent = clock.NowMs();
    auto reply = redis.Command(takeScript.Call({keys.lease, keys.epoch}, {nodeId, std::to_string(ttlMs)}));
    // When the reply is lost the store may still have set the lease. Calling Take again then
    // succeeds, because the value names this node.
    if (!reply || reply->kind != RedisReply::Kind::Array || reply->elements.size() != 2) return {};
    const std::string& value = reply->elements[1].text;
    if (reply->elements[0].integer != 1) return {LeaseTake::Result::Held, NodeIn(value)};
    Held lease{value, EpochIn(value), DeadlineFrom(sent), sent + ttlMs / 3};
    held[code] = lease;
    Note("take", code, lease.epoch, lease.deadlineMs);
    return {LeaseTake::Result::Taken, nodeId};
}

std::vector<std::string> RoomLeases::Tick() {
    int64_t now = clock.NowMs();
    std::vector<std::string> dropped;
    std::vector<std::string> due;
    std::vector<std::vector<std::string>> commands;
    for (auto it = held.begin(); it != held.end();) {
        // Tested before the renewal, so a lease past its deadline is dropped even if the store
        // would still extend it. The deadline itself already counts as past, in agreement with
        // Holds.
        if (now >= it->second.deadlineMs) {
            Note("lapsed", it->first, it->second.epoch, 0);
            dropped.push_back(it->first);
            it = held.erase(it);
            continue;
        }
        if (now >= it->second.renewAtMs) {
            due.push_back(it->first);
            commands.push_back(
                renewScript.Call({RoomKeys(it->first).lease}, {it->second.fence, std::to_string(ttlMs)}));
        }
        ++it;
    }
    if (commands.empty()) return dropped;
    auto replies = redis.Pipeline(commands);
    if (!replies) return dropped;  // the store is away: the leases stand until their deadlines
    // Replies come in the order of the commands, so index i joins a reply to its code. Nothing is
    // erased between collecting `due` and this loop except the entry just handled, so the lookup
    // finds an existing lease.
    for (size_t i = 0; i < due.size(); ++i) {
        Held& lease = held[due[i]];
        const RedisReply& reply = (*replies)[i];
        if (reply.kind == RedisReply::Kind::Integer && reply.integer == 1) {
            // Counted from `now`, read before the pipeline was sent, so a slow round trip shortens
            // the local lease and never stretches it past the store's.
            lease.deadlineMs = DeadlineFrom(now);
            lease.renewAtMs = now + ttlMs / 3;
            Note("renew", due[i], lease.epoch, lease.deadlineMs);
        } else if (reply.kind == RedisReply::Kind::Integer) {
            // An integer other than 1 means the key is gone or holds another value. An error reply
            // reaches neither branch: the lease stays due and the next Tick tries again, until the
            // deadline.
            Note("lost", due[i], lease.epoch, 0);
            dropped.push_back(due[i]);
            held.erase(due[i]);
        }
    }
    return dropped;
}

void RoomLeases::Release(const std::string& code) {
    auto it = held.find(code);
    if (it == held.end()) return;
    // Logged first: from here on this node no longer acts on the room, whatever the store answers.
    Note("release", code, it->second.epoch, 0);
    auto reply = redis.Command(releaseScript.Call({RoomKeys(code).lease}, {it->second.fence}));
    (void)reply;  // a lease that could not be deleted runs out by itself
    held.erase(it);
}

// Compares the clock as well, so it turns false at the deadline even if Tick has not run yet.
// FenceOf and EpochOf look only at the map and still answer for such an entry.
bool RoomLeases::Holds(const std::string& code) const {
    auto it = held.find(code);
    return it != held.end() && clock.NowMs() < it->second.deadlineMs;
}

std::string RoomLeases::FenceOf(const std::string& code) const {
    auto it = held.find(code);
    return it == held.end() ? std::string() : it->second.fence;
}

std::optional<uint64_t> RoomLeases::EpochOf(const std::string& code) const {
    auto it = held.find(code);
    if (it == held.end()) return std::nullopt;
    return it->second.epoch;
}

std::optional<std::string> RoomLeases::Owner(const std::string& code) {
    auto reply = redis.Command({"GET", RoomKeys(code).lease});
    if (!reply || !reply->IsString()) return std::nullopt;
    return NodeIn(reply->text);
}

}  // namespace cluster
