#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Room.hpp"

namespace server::test {

// What a room sends and writes, kept for the test to read.
class FakePort final : public RoomPort {
public:
    void Send(ClientId client, std::string text) override { sent[client].push_back(nlohmann::json::parse(text)); }
    bool Append(std::string_view code, const RoomEntry& entry) override {
        if (failWrites) return false;
        entries[std::string(code)].push_back(entry);
        return true;
    }
    void Finished(const online::RoomRecord& record) override { finished.push_back(record); }

    // The messages of `type` that `client` got.
    std::vector<nlohmann::json> Of(ClientId client, const std::string& type) const {
        std::vector<nlohmann::json> out;
        if (const auto it = sent.find(client); it != sent.end())
            for (const auto& m : it->second)
                if (m["type"] == type) out.push_back(m);
        return out;
    }
    std::string LastError(ClientId client) const {
        const auto e = Of(client, "error");
        return e.empty() ? "" : e.back()["code"].get<std::string>();
    }
    void Clear() { sent.clear(); }

    std::map<ClientId, std::vector<nlohmann::json>> sent;
    std::map<std::string, std::vector<RoomEntry>> entries;
    std::vector<online::RoomRecord> finished;
    bool failWrites = false;
};

// A table of the given seats ("person", or a computer level) for a room made at time 0 with a known seed.
inline online::CreateRoom Table(std::vector<std::string> players, int32_t delayMs = 0, bool undo = false) {
    online::CreateRoom setup;
    for (size_t i = 0; i < players.size(); ++i) {
        const bool computer = players[i] != "person";
        setup.seats.push_back({static_cast<int32_t>(i), computer, computer ? players[i] : ""});
    }
    setup.computerDelayMs = delayMs;
    setup.allowUndo = undo;
    return setup;
}

}  // namespace server::test
