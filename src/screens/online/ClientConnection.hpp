#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/services/OnlineLink.hpp"
#include "screens/online/OnlinePlay.hpp"

namespace screens {

// The room's connection through the game's online link (its socket, the protocol's client with its reconnects,
// catch-up and sentences, the kept seat): every event it hears is handed to the room on screen.
class ClientConnection final : public RoomConnection {
public:
    explicit ClientConnection(std::unique_ptr<core::OnlineLink> link);
    // A link on this platform's socket, keeping its seat in `secretsFolder` (the desktop's data folder).
    static std::unique_ptr<RoomConnection> Make(const std::filesystem::path& secretsFolder);

    void Open(const std::string& url, const online::ClientMessage& first) override;
    void Send(const online::ClientMessage& m) override { link_->Send(m); }
    void Pump(int64_t nowMs, OnlineRoom& room) override;
    void AskState(OnlineRoom& room) override;
    std::string Token() const override { return link_->Client().Token(); }
    void Close() override { link_->Leave(); }
    // The seat kept from an earlier run (a reloaded page, a restarted game): rejoined; false when none is kept.
    bool Resume() override { return link_->Resume(); }

    const core::OnlineLink& Link() const { return *link_; }

private:
    std::unique_ptr<core::OnlineLink> link_;
    int64_t nowMs_ = 0;
};

}  // namespace screens
