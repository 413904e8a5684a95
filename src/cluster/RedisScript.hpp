#pragma once

#include <string>
#include <vector>

namespace cluster {

// A Lua script run atomically by the store, called by its SHA-1 so the text crosses the network once per connection.
class RedisScript {
public:
    explicit RedisScript(std::string source);

    const std::string& Source() const { return source; }
    const std::string& Sha1() const { return sha1; }
    // EVALSHA sha numkeys keys... args...
    std::vector<std::string> Call(const std::vector<std::string>& keys, const std::vector<std::string>& args) const;

private:
    std::string source;
    std::string sha1;
};

}  // namespace cluster
