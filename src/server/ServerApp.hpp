#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/WebServer.hpp"
#include "server/Clock.hpp"
#include "server/ClusterRooms.hpp"
#include "server/Lobby.hpp"
#include "server/ServerOptions.hpp"

namespace server {

// `ludo-server` put together: the network edge decodes frames into messages for the lobby and carries the
// lobby's messages back; /health and /metrics read the lobby's figures.
class ServerApp final : public net::WebHandler, public ClientSink {
public:
    ServerApp(const ServerOptions& options, std::ostream& log);
    ~ServerApp() override;
    // Runs until SIGTERM or SIGINT: 0 after a clean stop, 1 when it cannot start.
    int Run();

    // net::WebHandler
    void OnOpen(net::ConnId id, const std::string& address) override;
    void OnText(net::ConnId id, std::string_view text) override;
    void OnRefusedFrame(net::ConnId id, std::string_view kind) override;
    void OnClose(net::ConnId id) override;
    std::string Health() override;
    std::string Metrics() override;
    // ClientSink
    void Send(ClientId client, std::string text) override { web_->Send(client, std::move(text)); }
    void Close(ClientId client) override;

private:
    static constexpr std::array<double, 10> LatencyBuckets{0.0001, 0.00025, 0.0005, 0.001, 0.0025,
                                                           0.005,  0.01,    0.025,  0.05,  0.1};
    void RaiseOpenFiles();

    ServerOptions options_;
    std::ostream& log_;
    SteadyClock clock_;
    std::unique_ptr<net::WebServer> web_;
    std::unique_ptr<ClusterRooms> cluster_;
    std::unique_ptr<Lobby> lobby_;
    std::unordered_map<net::ConnId, std::string> addresses_;
    int64_t startedMs_ = 0;
    int64_t stopAtMs_ = 0;
    bool stopping_ = false;
    bool flushPosted_ = false;
    std::array<uint64_t, LatencyBuckets.size() + 1> latency_{};
    double latencySum_ = 0;
    uint64_t latencyCount_ = 0;
};

}  // namespace server
