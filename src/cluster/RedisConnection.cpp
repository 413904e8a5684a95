/*
 * Runs commands over one blocking hiredis connection that is opened on demand. Command and
 * Pipeline go through Send, which asks Available for a connection; Available calls Connect only
 * once the retry time has come. Connect signs in, selects the database and loads the registered
 * scripts through the same Send before the connection counts as up. A failed read drops the
 * connection, and a later call opens a new one. Nothing here locks, so calls from several threads
 * need their own guard.
 */
#include "cluster/RedisConnection.hpp"

#include <hiredis.h>

#include <algorithm>
#include <sys/time.h>

namespace cluster {

namespace {

// Makes a deep copy that outlives hiredis's reply. Texts are taken by length, so zero bytes inside
// them survive. A type without a case, nil among them, leaves `out` as constructed.
RedisReply Copy(const redisReply& in) {
    RedisReply out;
    switch (in.type) {
        case REDIS_REPLY_STATUS:
            out.kind = RedisReply::Kind::Status;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_ERROR:
            out.kind = RedisReply::Kind::Error;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_INTEGER:
            out.kind = RedisReply::Kind::Integer;
            out.integer = in.integer;
            break;
        case REDIS_REPLY_STRING:
            out.kind = RedisReply::Kind::String;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.kind = RedisReply::Kind::Array;
            out.elements.reserve(in.elements);
            for (size_t i = 0; i < in.elements; ++i) out.elements.push_back(Copy(*in.element[i]));
            break;
        default:
            break;
    }
    return out;
}

// 2500 ms becomes 2 s and 500000 us.
timeval ToTimeval(int ms) {
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

// Only queues the command in hiredis's output buffer, which takes its own copy of the bytes; the
// first redisGetReply sends what is queued.
void AppendArgv(redisContext* context, const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

}  // namespace

RedisConnection::RedisConnection(RedisUrl u, const Clock& c, LogSink l, RedisTimeouts t)
    : url(std::move(u)), clock(c), log(std::move(l)), timeouts(t), retryMs(t.firstRetryMs) {}

RedisConnection::~RedisConnection() {
    if (context) redisFree(context);
}

// Sends nothing: the source goes out with the next Connect, or when a call on an open connection
// is answered NOSCRIPT.
void RedisConnection::Register(const RedisScript& script) {
    scripts[script.Sha1()] = script.Source();
}

bool RedisConnection::Available() {
    if (context) return true;
    if (clock.NowMs() < retryAtMs) return false;
    return Connect();
}

bool RedisConnection::Connect() {
    ++connectAttempts;
    timeval connectTimeout = ToTimeval(timeouts.connectMs);
    redisContext* c = redisConnectWithTimeout(url.host.c_str(), url.port, connectTimeout);
    if (c == nullptr || c->err) {
        // The pause still at its first value marks the first failure of an outage, so one line is
        // logged rather than one for each retry; before the first success nothing is logged.
        if (everUp && retryMs == timeouts.firstRetryMs && log)
            log(std::string("redis unreachable ") + url.Describe() + ": " + (c ? c->errstr : "no memory"));
        if (c) redisFree(c);
        retryAtMs = clock.NowMs() + retryMs;
        // With the default timeouts the pauses run 100, 200, 400, 800, 1600, then 2000 ms.
        retryMs = std::min(retryMs * 2, timeouts.lastRetryMs);
        return false;
    }
    redisSetTimeout(c, ToTimeval(timeouts.commandMs));
    // Must be set before the checks below: they call Send, whose Available would otherwise enter
    // Connect again.
    context = c;
    auto check = [this](std::vector<std::string> args, const char* what) {
        auto replies = Send({args});
        if (replies && replies->front().IsError()) {
            if (log) log(std::string("redis refused ") + what + " on " + url.Describe() + ": " + replies->front().text);
            Drop(what);
            return false;
        }
        // Without replies Send has already dropped the connection, so there is nothing left to
        // close here.
        return replies.has_value();
    };
    if (!url.password.empty()) {
        std::vector<std::string> auth{"AUTH"};
        if (!url.user.empty()) auth.push_back(url.user);
        auth.push_back(url.password);
        if (!check(auth, "AUTH")) return false;
    }
    if (url.db != 0 && !check({"SELECT", std::to_string(url.db)}, "SELECT")) return false;
    if (!LoadScripts()) return false;
    // Reset only after every step has passed, so a store that accepts the connection but fails
    // during setup does not shorten the pause.
    retryMs = timeouts.firstRetryMs;
    everUp = true;
    if (log) log("redis up " + url.Describe());
    return true;
}

bool RedisConnection::LoadScripts() {
    if (scripts.empty()) return true;
    std::vector<std::vector<std::string>> loads;
    for (const auto& [sha, source] : scripts) loads.push_back({"SCRIPT", "LOAD", source});
    return Send(loads).has_value();
}

void RedisConnection::Drop(const char* what) {
    if (!context) return;
    // `what` may point into the context's own errstr, as it does from Send, so it is logged before
    // the context is freed.
    if (log) log(std::string("redis down ") + url.Describe() + ": " + what);
    redisFree(context);
    context = nullptr;
    retryAtMs = clock.NowMs() + retryMs;
}

std::optional<RedisReply> RedisConnection::Command(const std::vector<std::string>& args) {
    auto replies = Pipeline({args});
    if (!replies) return std::nullopt;
    return std::move(replies->front());
}

std::optional<std::vector<RedisReply>> RedisConnection::Pipeline(
    const std::vector<std::vector<std::string>>& commands) {
    auto replies = Send(commands);
    if (!replies) return std::nullopt;
    // One NOSCRIPT is enough to repeat the batch: in a batch of three where only the second is
    // unknown, the first and third run twice.
    bool unknownScript =
        std::any_of(replies->begin(), replies->end(), [](const RedisReply& r) { return r.IsErrorCode("NOSCRIPT"); });
    // A store started afresh, or flushed, has forgotten the scripts: the batch is sent again whole, once.
    if (unknownScript) {
        if (!LoadScripts()) return std::nullopt;
        replies = Send(commands);
    }
    return replies;
}

std::optional<std::vector<RedisReply>> RedisConnection::Send(const std::vector<std::vector<std::string>>& commands) {
    if (!Available()) return std::nullopt;
    for (const auto& args : commands) AppendArgv(context, args);
    commandsSent += commands.size();
    ++roundTrips;
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    // Exactly one reply is read for each command; one left unread would be taken as the answer to
    // the next call. That is why a failure part-way, a timeout included, gives up the whole
    // connection.
    for (size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK || raw == nullptr) {
            Drop(context->errstr[0] ? context->errstr : "connection lost");
            return std::nullopt;
        }
        replies.push_back(Copy(*static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    return replies;
}

}  // namespace cluster
