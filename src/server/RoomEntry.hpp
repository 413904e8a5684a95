#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/Protocol.hpp"

namespace server {

// One line of the rooms' journal: what a room did, enough to rebuild it after a crash. The first entry of a room
// is its head (the table and the secret seed); the journal file is the server's own and never leaves it.
struct RoomEntry {
    enum class Kind : uint8_t { Head, Seat, Free, Start, Roll, Move, Undo, End };
    Kind kind = Kind::Head;
    // Head
    online::CreateRoom setup;
    uint64_t seed = 0;
    std::string nonce;
    // Seat, Free
    int32_t seat = 0;
    std::string name;
    std::string tokenHash;
    // Roll: the face; Move: the piece
    int32_t value = 0;

    // "CODE {...}" without the line end.
    static std::string Encode(std::string_view code, const RoomEntry& e);
    // Nothing for a line that is damaged (a torn last line after a kill).
    static std::optional<struct RoomLine> Decode(std::string_view line);
};

struct RoomLine {
    std::string code;
    RoomEntry entry;
};

}  // namespace server
