#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {

// A WebSocket client of text frames (ws:// and wss://, TLS through OpenSSL with the system's certificates and
// the host's name checked), on an io_context of its own that only Poll() and Wait() run: no thread of its own,
// no call that blocks unless asked to. Events come out in the order they happened.
class WebSocketClient {
public:
    struct Event {
        enum class Kind { Opened, Message, Closed };
        Kind kind = Kind::Closed;
        std::string text;  // Message: the frame; Closed: why, in a few words
    };
    struct Url {
        bool tls = false;
        std::string host;
        std::string port;
        std::string target;  // "/play"
    };

    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Also trusts the certificates of this PEM file (a server with a certificate of its own); false with the
    // reason when it cannot be read.
    bool Trust(const std::string& pemFile, std::string& error);
    // A socket already open is dropped first, without a Closed event for it. A URL that cannot be read gives a
    // Closed event at the next Poll().
    void Open(const std::string& url);
    void Send(std::string text);  // in order, once opened; dropped before that or after a close
    void Close();
    std::vector<Event> Poll();            // runs what is ready, never waits
    std::vector<Event> Wait(int32_t ms);  // waits up to `ms` for something to happen (tests, load programs)

    // ws://host[:port][/path] or wss://...; nothing for anything else (no user part, no spaces).
    static std::optional<Url> Parse(const std::string& url);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace net
