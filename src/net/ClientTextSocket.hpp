#pragma once

#include <string>
#include <vector>

#include "engine/platform/TextSocket.hpp"
#include "net/WebSocketClient.hpp"

namespace net {

// The desktop game's TextSocket: WebSocketClient, polled from the frame loop.
class ClientTextSocket final : public engine::TextSocket {
public:
    void Open(const std::string& url) override { client_.Open(url); }
    void Send(const std::string& text) override { client_.Send(text); }
    void Close() override { client_.Close(); }
    std::vector<Event> Poll() override { return Convert(client_.Poll()); }
    // Waits up to `ms` for something to happen: for programs without a frame loop (tests, benchmarks).
    std::vector<Event> Wait(int32_t ms) { return Convert(client_.Wait(ms)); }

private:
    static std::vector<Event> Convert(std::vector<WebSocketClient::Event> in) {
        std::vector<Event> out;
        out.reserve(in.size());
        for (auto& e : in) out.push_back({static_cast<Event::Kind>(e.kind), std::move(e.text)});
        return out;
    }

    WebSocketClient client_;
};

}  // namespace net
