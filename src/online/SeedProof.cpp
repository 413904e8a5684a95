/*
 * Hashes a fixed text made of the room, its table, the seed and the nonce, and checks a record by
 * building that text again. Check goes from the hash, through the flags for given dice, to the
 * full replay, and returns the first failure.
 */
#include "online/SeedProof.hpp"

#include "match/record/MatchJournal.hpp"
#include "online/ProtocolCodec.hpp"
#include "online/Sha256.hpp"

namespace online {

std::string SeedProof::Commitment(const std::string& code, const match::MatchRecord& table, uint64_t seed,
                                  const std::string& nonce) {
    // Order, separators and the closing newline are all hashed: changing one makes commitments
    // already stored in records fail Check.
    std::string text = "ludo-room/1\n" + code + "\n";
    for (const match::MatchRecord::Seat& s : table.seats) {
        text += ProtocolCodec::ColorName(s.color);
        text += s.computer ? ":computer:" + s.level : std::string(":person");
        text += ',';
    }
    text += '\n';
    for (const std::string& r : table.rules) text += r + ',';
    text += "\n" + std::to_string(seed) + "\n" + nonce + "\n";
    return Sha256::Hex(text);
}

std::string SeedProof::Check(const RoomRecord& record) {
    if (Commitment(record.code, record.match, record.match.seed, record.nonce) != record.commitment)
        return "the seed does not match the commitment made at the start";
    if (record.match.drawn) return "the first seat was not drawn from the seed";
    // Reported counting from 1, so moves[0] is roll 1.
    for (size_t i = 0; i < record.match.moves.size(); ++i)
        if (record.match.moves[i].forced)
            return "roll " + std::to_string(i + 1) + " was given, not drawn from the seed";
    // This roll is held outside moves, so the loop above does not cover it.
    if (record.match.rolled && record.match.rolled->forced) return "the last roll was given, not drawn from the seed";
    std::string error;
    if (!match::MatchJournal::Rebuild(record.match, error)) return "the record " + error;
    return {};
}

}  // namespace online
