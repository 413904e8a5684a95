#pragma once

#include <cstdint>
#include <string>

#include "match/record/MatchRecord.hpp"
#include "online/RoomRecord.hpp"

namespace online {

// Dice fair by proof: the commitment binds the seed to the room and its table before the first roll; the
// revealed seed then lets anyone replay every roll of the record.
class SeedProof {
public:
    // SHA-256 of "ludo-room/1", the code, the table (colours, players, rules), the seed and the nonce.
    static std::string Commitment(const std::string& code, const match::MatchRecord& table, uint64_t seed,
                                  const std::string& nonce);
    // Empty when the record holds: the seed matches the commitment, no roll was given instead of drawn, and
    // every roll and move replays on the rules to the digest. Otherwise the first thing that does not.
    static std::string Check(const RoomRecord& record);
};

}  // namespace online
