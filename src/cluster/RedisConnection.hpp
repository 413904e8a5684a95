#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cluster/Clock.hpp"
#include "cluster/Log.hpp"
#include "cluster/RedisReply.hpp"
#include "cluster/RedisScript.hpp"
#include "cluster/RedisUrl.hpp"

struct redisContext;

namespace cluster {

struct RedisTimeouts {
    int connectMs = 500;
    int commandMs = 2000;
    // Pauses between attempts to reach a store that is away: doubling from the first to the last.
    int firstRetryMs = 100;
    int lastRetryMs = 2000;
};

// One blocking connection to the store. When the store cannot be reached the connection is down: calls fail at
// once, without touching the network, until the next retry time (read from the clock) comes.
class RedisConnection {
public:
    RedisConnection(RedisUrl url, const Clock& clock, LogSink log, RedisTimeouts timeouts = {});
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Empty when the store is away. An error reply is a reply: the store was reached.
    std::optional<RedisReply> Command(const std::vector<std::string>& args);
    // Every command in one round trip, replies in order. Empty when the connection failed part-way: then some of
    // the commands may have been applied, so what is sent this way must be safe to send again.
    std::optional<std::vector<RedisReply>> Pipeline(const std::vector<std::vector<std::string>>& commands);

    // Scripts called by their SHA-1 are loaded again when the store answers that it does not know them.
    void Register(const RedisScript& script);

    // True when connected, or when a retry was due and it connected.
    bool Available();
    bool Up() const { return context != nullptr; }
    const RedisUrl& Url() const { return url; }

    uint64_t CommandsSent() const { return commandsSent; }
    uint64_t RoundTrips() const { return roundTrips; }
    uint64_t ConnectAttempts() const { return connectAttempts; }

private:
    bool Connect();
    void Drop(const char* what);
    bool LoadScripts();
    std::optional<std::vector<RedisReply>> Send(const std::vector<std::vector<std::string>>& commands);

    RedisUrl url;
    const Clock& clock;
    LogSink log;
    RedisTimeouts timeouts;
    redisContext* context = nullptr;
    int64_t retryAtMs = 0;
    int retryMs;
    bool everUp = false;
    std::map<std::string, std::string> scripts;  // SHA-1 -> source
    uint64_t commandsSent = 0;
    uint64_t roundTrips = 0;
    uint64_t connectAttempts = 0;
};

}  // namespace cluster
