#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The command line of `ludo-server`.
struct ServerOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 7777;
    std::filesystem::path dataDir;  // empty: the game's data folder, under "server"
    std::filesystem::path webDir;
    std::filesystem::path tlsCert, tlsKey;
    std::vector<std::string> origins;
    int32_t roomsPerMinute = 30;
    int32_t intentsPerSecond = 20;
    size_t connectionsPerAddress = 256;
    // One node of a cluster: the rooms' store, this node's name, and where clients reach it.
    std::string redis;
    std::string nodeId;
    std::string publicUrl;
    bool help = false;
    bool version = false;

    static struct ParsedServerOptions Parse(int argc, const char* const* argv);
    static std::string Usage();
    // --data-dir, then $LUDO_DATA_DIR, then $XDG_DATA_HOME/ludo, then ~/.local/share/ludo; "server" inside.
    std::filesystem::path DataFolder() const;
};

struct ParsedServerOptions {
    std::optional<ServerOptions> options;
    std::string error;  // a bad argument, in one line
};

}  // namespace server
