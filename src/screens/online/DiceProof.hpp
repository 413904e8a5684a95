#pragma once

#include <string>

#include "online/RoomRecord.hpp"

namespace screens {

// Checks a room's match as one client saw it: the revealed seed and nonce give the commitment made at the start,
// and every roll replays from that seed on the rules. Empty when all holds, else the first thing that does not.
std::string DiceProof(const online::RoomRecord& seen);

}  // namespace screens
