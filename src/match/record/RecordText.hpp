#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match/record/MatchRecord.hpp"

namespace match {

// Writes a record exactly as MatchRecord::Serialize does, byte for byte, but keeps what one save shares with the
// next: the text of the table (seats, rules, seed) and of the moves written so far. The match in progress is
// saved after every roll and move, so a save then writes only the few fields that changed and the new moves.
class RecordText {
public:
    // The record's text; valid until the next call.
    const std::string& Of(const MatchRecord& record);

private:
    void KeepTable(const MatchRecord& record);
    void KeepMoves(const std::vector<MatchRecord::Move>& moves);

    bool tableKnown_ = false;
    std::vector<MatchRecord::Seat> seats_;
    std::vector<std::string> rules_;
    uint64_t seed_ = 0;
    std::string table_;  // ,"rules":[...],"seats":[...],"seed":N}

    std::vector<MatchRecord::Move> moves_;  // those written in moves_ text
    std::vector<size_t> ends_;              // where each move's text ends
    std::string movesText_;                 // the moves, comma separated, without the brackets

    std::string out_;
};

}  // namespace match
