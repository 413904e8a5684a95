/*
 * Builds the cluster's notices to clients as JSON text, each with the protocol version and a type
 * that tells the client which one it is.
 */
#include "server/ClusterMessages.hpp"

#include <nlohmann/json.hpp>

#include "online/Protocol.hpp"

namespace server {

using nlohmann::json;

std::string ClusterMessages::Moved(const std::string& code, const std::string& url) {
    json j{{"v", online::ProtocolVersion}, {"type", "moved"}, {"code", code}};
    // Left out when empty, so a client sees no address at all.
    if (!url.empty()) j["url"] = url;
    return j.dump();
}

std::string ClusterMessages::Paused(const std::string& reason) {
    return json{{"v", online::ProtocolVersion}, {"type", "paused"}, {"reason", reason}}.dump();
}

std::string ClusterMessages::Resumed() {
    return json{{"v", online::ProtocolVersion}, {"type", "resumed"}}.dump();
}

}  // namespace server
