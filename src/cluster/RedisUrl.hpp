#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cluster {

// Where the store is: redis://[[user]:password@]host[:port][/db]. The password is kept for AUTH and never printed.
struct RedisUrl {
    std::string host = "127.0.0.1";
    int port = 6379;
    int db = 0;
    std::string user;
    std::string password;

    // Empty with a sentence in `error` when the text is not such a URL.
    static std::optional<RedisUrl> Parse(std::string_view text, std::string* error = nullptr);
    // host:port/db, fit for a log line.
    std::string Describe() const;
};

}  // namespace cluster
