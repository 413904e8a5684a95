#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/model/MatchModel.hpp"
#include "match/record/MatchRecord.hpp"

namespace match {

// A match in play together with its record: every roll and move goes through here, so what is written down is
// exactly what was played. Continue, undo and replay all rebuild the state by replaying the record on the model,
// so there is one way a state comes to be.
class MatchJournal {
public:
    // A new match for the table and rules in `head` (its seats, rules and seed; its moves are ignored).
    static std::optional<MatchJournal> Begin(const MatchRecord& head, std::string& error);
    // Replays a record and checks it: every roll is the one the die draws (or a forced one), every move is legal,
    // the end is where the record says, the state is sound and matches the digest. `error` says what is not.
    static std::optional<MatchJournal> Rebuild(const MatchRecord& record, std::string& error);

    const model::MatchState& State() const { return state_; }
    const model::RuleSet& Rules() const { return rules_; }
    const MatchRecord& Head() const { return head_; }

    // Rolls for the seat to roll (a forced face is played without a draw) and writes it down.
    model::MatchModel::Rolled Roll(std::optional<int32_t> forcedPips = std::nullopt);
    // Plays the waiting roll with `piece`; nothing (and no change) when that is not a legal move.
    std::optional<model::MatchModel::Applied> Play(int32_t piece);

    // Whether some move made by a person can be taken back.
    bool CanUndo() const;
    // The seat whose move an undo takes back; none when there is nothing to undo.
    std::optional<int32_t> UndoSeat() const;
    // Takes back the last move made by a person and everything after it. The face of that turn waits again and
    // the die's draws stand where they stood after it was rolled, so an undo never re-rolls. False: nothing to undo.
    bool Undo();

    // The record as it stands, with the digest of the current state.
    MatchRecord Record() const;
    // Where the record stands now, kept to write it later: Record(mark) is the record as it stood at the mark,
    // as long as moves have only been added since (nothing undone, no other journal in its place).
    struct Mark {
        size_t moves = 0;
        std::optional<MatchRecord::Roll> rolled;
        model::MatchState state;
    };
    Mark Now() const { return {moves_.size(), rolled_, state_}; }
    MatchRecord Record(const Mark& at) const;
    size_t MoveCount() const { return moves_.size(); }
    bool SeatIsComputer(int32_t seat) const;

    // 16 hex digits naming a state; equal states give equal digests.
    static std::string Digest(const model::MatchState& state);

private:
    MatchJournal() = default;
    model::MatchState Start() const;
    // Replays `moves` and `rolled` from the start; on failure `error` names the first entry that does not fit.
    bool Replay(const std::vector<MatchRecord::Move>& moves, const std::optional<MatchRecord::Roll>& rolled,
                std::string& error);

    MatchRecord head_;  // seats, rules and seed
    model::RuleSet rules_;
    model::Seats seats_;
    model::MatchState state_;
    std::vector<MatchRecord::Move> moves_;
    std::vector<uint8_t> seatOf_;  // who made each of moves_
    std::optional<MatchRecord::Roll> rolled_;
};

}  // namespace match
