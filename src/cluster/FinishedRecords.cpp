/*
 * Closes a finished match's room and reads its record back later. Closing is one Lua script, which
 * the store runs without interleaving other commands, so the lease check and the writes cannot be
 * split by another node.
 */
#include "cluster/FinishedRecords.hpp"

#include "cluster/ClusterKeys.hpp"

namespace cluster {

namespace {

// KEYS: lease, record, stream, code, epoch, seats. ARGV: fence, record, ttl seconds.
constexpr const char* KeepLua = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return redis.error_reply('FENCED the room has another lease') end
redis.call('SET', KEYS[2], ARGV[2], 'EX', ARGV[3])
redis.call('DEL', KEYS[3])
for i = 4, 6 do redis.call('EXPIRE', KEYS[i], ARGV[3]) end
redis.call('DEL', KEYS[1])
return 1
)";

}  // namespace

FinishedRecords::FinishedRecords(RedisConnection& r, int ttl) : redis(r), ttlSeconds(ttl), keepScript(KeepLua) {
    redis.Register(keepScript);
}

FinishedRecords::Kept FinishedRecords::Keep(const std::string& code, const std::string& fence,
                                            const std::string& record) {
    RoomKeys k(code);
    // The order of the keys is the script's KEYS numbering: 4 to 6 are the ones that only get a
    // time to live.
    auto reply = redis.Command(keepScript.Call({k.lease, k.record, k.stream, k.code, k.epoch, k.seats},
                                               {fence, record, std::to_string(ttlSeconds)}));
    if (!reply) return Kept::Unavailable;
    if (reply->IsErrorCode("FENCED")) return Kept::Fenced;
    // Unavailable does not prove that nothing was written: if the reply was lost after the script
    // ran, the lease is gone and a second Keep answers Fenced.
    return reply->kind == RedisReply::Kind::Integer ? Kept::Kept : Kept::Unavailable;
}

std::optional<std::string> FinishedRecords::Fetch(const std::string& code) {
    auto reply = redis.Command({"GET", RoomKeys(code).record});
    if (!reply || reply->IsError()) return std::nullopt;
    return reply->IsNil() ? std::string() : reply->text;
}

}  // namespace cluster
