/*
 * Takes a Redis URL apart from the outside in: the scheme, then the credentials, then the
 * database, and last the host and port. A part the text leaves out keeps its default from the
 * struct, and the first part that does not fit ends the parse with one sentence.
 */
#include "cluster/RedisUrl.hpp"

#include <charconv>

namespace cluster {

namespace {

// `from_chars` stops at the first character that is no digit, so the `end` check is what refuses
// "12x". `out` is written only on success.
bool ParseNumber(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool HostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

std::optional<RedisUrl> Fail(std::string* error, const char* sentence) {
    if (error) *error = sentence;
    return std::nullopt;
}

}  // namespace

std::optional<RedisUrl> RedisUrl::Parse(std::string_view text, std::string* error) {
    constexpr std::string_view Scheme = "redis://";
    if (text.substr(0, Scheme.size()) != Scheme) return Fail(error, "the Redis URL must start with redis://");
    text.remove_prefix(Scheme.size());
    RedisUrl url;
    if (auto at = text.rfind('@'); at != std::string_view::npos) {
        std::string_view credentials = text.substr(0, at);
        text.remove_prefix(at + 1);
        auto colon = credentials.find(':');
        if (colon == std::string_view::npos) return Fail(error, "the Redis URL's credentials must be user:password");
        url.user = std::string(credentials.substr(0, colon));
        url.password = std::string(credentials.substr(colon + 1));
    }
    std::string_view hostPort = text;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
        hostPort = text.substr(0, slash);
        std::string_view db = text.substr(slash + 1);
        // A bare trailing slash is accepted and leaves the database at its default.
        if (!db.empty() && !ParseNumber(db, 0, 15, url.db)) return Fail(error, "the Redis URL's database must be 0-15");
    }
    std::string_view host = hostPort;
    // A colon promises a port, so "host:" is refused. An address in brackets is refused as well,
    // by the character check below, since '[' is not a host character.
    if (auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        host = hostPort.substr(0, colon);
        if (!ParseNumber(hostPort.substr(colon + 1), 1, 65535, url.port))
            return Fail(error, "the Redis URL's port must be 1-65535");
    }
    if (host.empty() || host.size() > 253) return Fail(error, "the Redis URL has no host");
    for (char c : host)
        if (!HostCharacter(c)) return Fail(error, "the Redis URL's host has a character a host name cannot have");
    url.host = std::string(host);
    return url;
}

std::string RedisUrl::Describe() const {
    return host + ":" + std::to_string(port) + "/" + std::to_string(db);
}

}  // namespace cluster
