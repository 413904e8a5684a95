#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// The board's invariants, read from a game dump (the JSON of `dump`): what must hold after every move
// whatever was tapped. A dump without a live match has nothing to check.
class BoardCheck {
public:
    // Each broken invariant as one sentence naming the piece or cell; empty when all hold. `settled`: no move
    // is under way (the die waits for a roll, or the match is over), so the landing has been resolved.
    static std::vector<std::string> Problems(const nlohmann::json& dump, bool settled);
    // Between moves: the die waits for the seat to roll, or the match has ended.
    static bool Settled(const nlohmann::json& dump);
    // A colour has brought all its pieces home.
    static bool Won(const nlohmann::json& dump);
};

}  // namespace app
