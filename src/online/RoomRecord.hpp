#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "match/record/MatchRecord.hpp"

namespace online {

// A match played in a room: the match record with the room's fields beside it. On disk it is the match record's
// JSON with "format": 2 and a "room" object, so a reader of format 1 refuses it as written by a newer version:
//   {"format": 2, "seats": [...], "rules": [...], "seed": 42, "moves": [...], ...,
//    "room": {"code": "K7QX2M", "commitment": "<64 hex>", "nonce": "<32 hex>", "turnSeconds": 20}}
struct RoomRecord {
    static constexpr int32_t Format = 2;

    match::MatchRecord match;
    std::string code;
    std::string commitment;  // SHA-256 of the seed with the room and its table (SeedProof)
    std::string nonce;       // 128 random bits inside the commitment, so it cannot be searched seed by seed
    int32_t turnSeconds = 20;

    static std::string Serialize(const RoomRecord& record);
    static struct ParsedRoomRecord Parse(std::string_view text);
};

struct ParsedRoomRecord {
    std::optional<RoomRecord> record;
    std::string error;  // why there is none
};

}  // namespace online
