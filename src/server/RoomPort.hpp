#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "online/RoomRecord.hpp"
#include "server/RoomEntry.hpp"

namespace server {

using ClientId = uint64_t;

// What a room reaches outside itself: its clients, the journal that keeps it across a crash, and the folder of
// finished records.
class RoomPort {
public:
    virtual ~RoomPort() = default;
    virtual void Send(ClientId client, std::string text) = 0;
    // Written before the outcome is sent; false when it could not be, and then nothing changes.
    [[nodiscard]] virtual bool Append(std::string_view code, const RoomEntry& entry) = 0;
    // The room is over (won or abandoned): its record, seed revealed.
    virtual void Finished(const online::RoomRecord& record) = 0;
};

}  // namespace server
