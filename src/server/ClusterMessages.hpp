#pragma once

#include <string>

namespace server {

// What a node of a cluster tells its clients beyond the room protocol's messages.
struct ClusterMessages {
    // "moved": the room lives on the node at `url` (its /play); connect there and send the same join, rejoin or
    // watch. Without a url the room left this node: any node takes it.
    static std::string Moved(const std::string& code, const std::string& url);
    // "paused": the rooms' store is away; play waits, intents are refused and nothing is lost.
    static std::string Paused(const std::string& reason);
    // "resumed": play goes on; a client that missed something asks with "sync".
    static std::string Resumed();
};

}  // namespace server
