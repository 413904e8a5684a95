/*
 * Sends batches of numbered payloads as script calls in one pipeline and turns each script's
 * answer into an AppendResult; Read pages the entries back out. Both rely on the same layout: the
 * id is "0-" plus the number, and the entry has a single field whose value is the payload.
 */
#include "cluster/RoomStream.hpp"

#include <charconv>

#include "cluster/ClusterKeys.hpp"

namespace cluster {

namespace {

// KEYS: lease, stream. ARGV: fence, firstSeq, payload... Returns the stream's last number.
constexpr const char* AppendLua = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return redis.error_reply('FENCED the room has another lease') end
local last = 0
local top = redis.call('XREVRANGE', KEYS[2], '+', '-', 'COUNT', 1)
if #top > 0 then last = tonumber(string.match(top[1][1], '^0%-(%d+)$')) end
local first = tonumber(ARGV[2])
if first > last + 1 then return redis.error_reply('GAP ' .. last) end
for i = 3, #ARGV do
  local seq = first + i - 3
  local id = '0-' .. seq
  if seq <= last then
    local kept = redis.call('XRANGE', KEYS[2], id, id)
    if #kept == 0 or kept[1][2][2] ~= ARGV[i] then return redis.error_reply('DIVERGED ' .. last) end
  else
    redis.call('XADD', KEYS[2], id, 'i', ARGV[i])
    last = seq
  end
end
redis.call('EXPIRE', KEYS[2], 86400)
return last
)";

// Reads digits from offset `from` up to the first other character; an offset past the end gives 0.
uint64_t NumberAfter(const std::string& text, size_t from) {
    uint64_t value = 0;
    if (from < text.size()) std::from_chars(text.data() + from, text.data() + text.size(), value);
    return value;
}

// With a stream ending at 5, a batch of 4, 5 and 6 has 4 and 5 compared, 6 added, and 6 returned;
// a batch starting at 7 gives "GAP 5". The number after DIVERGED is likewise the stream's end, not
// the entry that differs. The comparisons come before the first XADD, so a diverged batch adds
// nothing.
AppendResult ResultOf(const RedisReply& reply) {
    if (reply.kind == RedisReply::Kind::Integer)
        return {AppendResult::Result::Written, static_cast<uint64_t>(reply.integer)};
    if (reply.IsErrorCode("FENCED")) return {AppendResult::Result::Fenced, 0};
    if (reply.IsErrorCode("GAP")) return {AppendResult::Result::Gap, NumberAfter(reply.text, 4)};
    if (reply.IsErrorCode("DIVERGED")) return {AppendResult::Result::Diverged, NumberAfter(reply.text, 9)};
    return {};
}

}  // namespace

RoomStream::RoomStream(RedisConnection& r, int replicaCount, int waitMs)
    : redis(r), replicas(replicaCount), replicaWaitMs(waitMs), appendScript(AppendLua) {
    redis.Register(appendScript);
}

std::vector<AppendResult> RoomStream::Append(const std::vector<StreamAppend>& appends) {
    // The results start out as Unavailable, which is what the caller gets if the pipeline brings
    // no replies.
    std::vector<AppendResult> results(appends.size());
    if (appends.empty()) return results;
    std::vector<std::vector<std::string>> commands;
    commands.reserve(appends.size() + 1);
    for (const auto& a : appends) {
        RoomKeys keys(a.code);
        std::vector<std::string> args{a.fence, std::to_string(a.firstSeq)};
        args.insert(args.end(), a.payloads.begin(), a.payloads.end());
        commands.push_back(appendScript.Call({keys.lease, keys.stream}, args));
    }
    // WAIT counts the replicas that have the writes sent before it on this connection, so it must
    // come last; one covers the whole batch.
    if (replicas > 0) commands.push_back({"WAIT", std::to_string(replicas), std::to_string(replicaWaitMs)});
    auto replies = redis.Pipeline(commands);
    if (!replies) return results;
    // The last reply belongs to WAIT only when `replicas` is above 0; otherwise it is an append's
    // and must not be read as a count.
    bool replicated =
        replicas == 0 || (replies->back().kind == RedisReply::Kind::Integer && replies->back().integer >= replicas);
    for (size_t i = 0; i < appends.size(); ++i) {
        results[i] = ResultOf((*replies)[i]);
        // Only Written is downgraded, so Fenced, Gap and Diverged still reach the caller, and
        // `lastSeq` is kept.
        if (!replicated && results[i].result == AppendResult::Result::Written)
            results[i].result = AppendResult::Result::NotReplicated;
    }
    return results;
}

std::optional<std::vector<StreamEntry>> RoomStream::Read(const std::string& code, uint64_t afterSeq) {
    constexpr int Page = 1000;
    RoomKeys keys(code);
    std::vector<StreamEntry> entries;
    for (;;) {
        // The "(" leaves out the start id itself, so passing the last number read neither repeats
        // nor skips an entry.
        auto reply = redis.Command(
            {"XRANGE", keys.stream, "(0-" + std::to_string(afterSeq), "+", "COUNT", std::to_string(Page)});
        if (!reply || reply->kind != RedisReply::Kind::Array) return std::nullopt;
        for (const auto& item : reply->elements) {
            // An item is its id followed by a list of field name and value. One of another shape
            // fails the whole read, so no partial history is returned.
            if (item.elements.size() != 2 || item.elements[1].elements.size() < 2) return std::nullopt;
            StreamEntry entry{NumberAfter(item.elements[0].text, 2), item.elements[1].elements[1].text};
            afterSeq = entry.seq;
            entries.push_back(std::move(entry));
        }
        // A short page is the last one. A full page forces another request, so exactly 1000
        // entries take two, the second one empty.
        if (reply->elements.size() < static_cast<size_t>(Page)) return entries;
    }
}

}  // namespace cluster
