#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

using ConnId = uint64_t;

// What the server does with what arrives. Every call comes on the loop's one thread.
class WebHandler {
public:
    virtual ~WebHandler() = default;
    virtual void OnOpen(ConnId id, const std::string& address) = 0;
    virtual void OnText(ConnId id, std::string_view text) = 0;
    // A frame the edge refuses before it is read as text: "binary-frame" or "too-large".
    virtual void OnRefusedFrame(ConnId id, std::string_view kind) = 0;
    virtual void OnClose(ConnId id) = 0;
    virtual std::string Health() = 0;   // JSON
    virtual std::string Metrics() = 0;  // the Prometheus text format
};

struct WebOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 7777;
    std::filesystem::path webDir;      // empty: no files served
    std::vector<std::string> origins;  // empty: any page origin may open /play
    size_t maxPerAddress = 256;        // connections held from one address
    int32_t handshakeSeconds = 10;
    int32_t idleSeconds = 40;               // a ping goes out after half of it without traffic
    size_t maxQueuedBytes = 1 << 20;        // a reader that lets more pile up is cut off
    std::filesystem::path tlsCert, tlsKey;  // PEM files; both given: TLS on the port, for HTTP and WebSocket
};

// HTTP and WebSocket on one port: GET /health, GET /metrics, the WebSocket /play, and the files of the
// browser build. All network code of the server is behind this class.
class WebServer {
public:
    WebServer(WebOptions options, WebHandler& handler);
    ~WebServer();

    // Binds and listens; false with the reason (the port is taken, the host is not an address).
    [[nodiscard]] bool Listen(std::string& error);
    uint16_t Port() const;

    void Send(ConnId id, std::string text);
    // Closes after what was queued is written.
    void Close(ConnId id, uint16_t code, std::string reason);
    void StopAccepting();
    void CloseAll(std::string reason);
    size_t Connections() const;

    // The loop: runs until Stop. `every` runs each `periodMs`; `onSignal` on SIGTERM or SIGINT.
    void Run(int32_t periodMs, std::function<void()> every, std::function<void(int)> onSignal);
    void Stop();
    // Runs `fn` on the server's thread after the handlers already waiting there.
    void Post(std::function<void()> fn);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
