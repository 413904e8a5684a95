#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cluster/RedisConnection.hpp"

namespace cluster {

// SHA-256 of a seat token in hex, after a fixed prefix that keeps these hashes apart from any other use of
// SHA-256 (the room server hashes its tokens the same way). The store keeps only this, so reading the store does
// not give a seat away; a token has 128 random bits, so the hash needs no salt to resist guessing.
std::string TokenHash(std::string_view token);

// The seat tokens of the rooms, checkable by any node.
class SeatTokens {
public:
    explicit SeatTokens(RedisConnection& redis) : redis(redis) {}

    [[nodiscard]] bool Store(const std::string& code, int seat, std::string_view token);
    // For a node that already holds only the hash (a seat entry carries it); an empty hash frees the seat.
    [[nodiscard]] bool StoreHash(const std::string& code, int seat, const std::string& hash);
    struct SeatHash {
        std::string code;
        int seat = 0;
        std::string hash;
    };
    // Many at once, in one round trip.
    [[nodiscard]] bool StoreHashes(const std::vector<SeatHash>& hashes);

    struct Check {
        enum class Result { Seat, NoSeat, Unavailable };
        Result result = Result::Unavailable;
        int seat = -1;
    };
    // The seat the token opens in the room. Every seat's hash is compared in full, in constant time.
    Check Find(const std::string& code, std::string_view token);

private:
    RedisConnection& redis;
};

}  // namespace cluster
