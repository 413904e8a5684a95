#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/RoomClient.hpp"
#include "screens/online/OnlinePlay.hpp"

namespace screens {

// A text socket as the connection drives it: opened, written and polled from the frame loop, never blocking.
class FrameSocket {
public:
    struct Event {
        enum class Kind { Opened, Message, Closed };
        Kind kind = Kind::Closed;
        std::string text;  // Message: the frame; Closed: why
    };
    virtual ~FrameSocket() = default;
    virtual void Open(const std::string& url) = 0;
    virtual void Send(const std::string& text) = 0;
    virtual void Close() = 0;
    virtual std::vector<Event> Poll() = 0;
};

// The room's connection over a socket: the protocol's client (reconnects, catch-up, sentences) between the two,
// and every event it hears handed to the room on screen.
class ClientConnection final : public RoomConnection {
public:
    explicit ClientConnection(std::unique_ptr<FrameSocket> socket, online::RoomClient::Options options = {});

    void Open(const std::string& url, const online::ClientMessage& first) override;
    void Send(const online::ClientMessage& m) override { client_.Send(m); }
    void Pump(int64_t nowMs, OnlineRoom& room) override;
    void AskState(OnlineRoom& room) override;
    std::string Token() const override { return client_.Token(); }
    void Close() override;

    const online::RoomClient& Client() const { return client_; }

private:
    void Flush(int64_t nowMs);

    std::unique_ptr<FrameSocket> socket_;
    online::RoomClient client_;
    std::string url_;
    int64_t nowMs_ = 0;
};

}  // namespace screens
