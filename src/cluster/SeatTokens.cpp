/*
 * Keeps one hash per room in the store, from seat number to token hash. Store and StoreHash both
 * end in StoreHashes, the one place that writes, and Find fetches the room's whole hash and
 * compares on this side. An empty token hash stands for "none" throughout.
 */
#include "cluster/SeatTokens.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>

#include "cluster/ClusterKeys.hpp"

namespace cluster {

// The prefix is part of what is hashed, so changing it would make every stored hash stop matching.
// A failed digest gives an empty string.
std::string TokenHash(std::string_view token) {
    std::string text = "ludo-seat-token/1\n";
    text += token;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 15];
    }
    return out;
}

bool SeatTokens::Store(const std::string& code, int seat, std::string_view token) {
    std::string hash = TokenHash(token);
    // An empty hash must stop here, since StoreHashes would take it as an order to delete the
    // seat.
    return !hash.empty() && StoreHash(code, seat, hash);
}

bool SeatTokens::StoreHash(const std::string& code, int seat, const std::string& hash) {
    return StoreHashes({{code, seat, hash}});
}

bool SeatTokens::StoreHashes(const std::vector<SeatHash>& hashes) {
    if (hashes.empty()) return true;
    std::vector<std::vector<std::string>> commands;
    for (const auto& h : hashes) {
        if (h.hash.empty())
            commands.push_back({"HDEL", RoomKeys(h.code).seats, std::to_string(h.seat)});
        else
            commands.push_back({"HSET", RoomKeys(h.code).seats, std::to_string(h.seat), h.hash});
    }
    auto replies = redis.Pipeline(commands);
    if (!replies) return false;
    // One failed command does not undo the others, so false may follow a partial write. Sending
    // the same list again is harmless, as HSET and HDEL repeat without further effect.
    for (const auto& r : *replies)
        if (r.IsError()) return false;
    return true;
}

SeatTokens::Check SeatTokens::Find(const std::string& code, std::string_view token) {
    auto reply = redis.Command({"HGETALL", RoomKeys(code).seats});
    if (!reply || reply->kind != RedisReply::Kind::Array) return {};
    std::string hash = TokenHash(token);
    Check found{Check::Result::NoSeat, -1};
    // The reply is a flat list of field, value, field, value. The loop goes on after a match, so
    // the time taken does not show which seat matched.
    for (size_t i = 0; i + 1 < reply->elements.size(); i += 2) {
        const std::string& kept = reply->elements[i + 1].text;
        // The sizes must be equal first, because `CRYPTO_memcmp` reads that many bytes from both
        // sides.
        bool same =
            !hash.empty() && kept.size() == hash.size() && CRYPTO_memcmp(kept.data(), hash.data(), hash.size()) == 0;
        int seat = -1;
        const std::string& name = reply->elements[i].text;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), seat);
        if (same && ec == std::errc{} && end == name.data() + name.size()) found = {Check::Result::Seat, seat};
    }
    return found;
}

}  // namespace cluster
