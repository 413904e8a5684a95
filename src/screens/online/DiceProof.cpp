/*
 * Replays a finished match through a MatchJournal begun from the revealed seed and returns the
 * first mismatch as a sentence, or an empty string when none is found.
 */
#include "screens/online/DiceProof.hpp"

#include "match/record/MatchJournal.hpp"
#include "online/SeedProof.hpp"

namespace screens {

std::string DiceProof(const online::RoomRecord& seen) {
    if (seen.commitment.empty()) return "no commitment was heard at the start";
    if (online::SeedProof::Commitment(seen.code, seen.match, seen.match.seed, seen.nonce) != seen.commitment)
        return "the revealed seed does not match the commitment made at the start";
    std::string error;
    auto journal = match::MatchJournal::Begin(seen.match, error);
    if (!journal) return "the room's table " + error;
    for (size_t i = 0; i < seen.match.moves.size(); ++i) {
        const match::MatchRecord::Move& m = seen.match.moves[i];
        const auto rolled = journal->Roll();
        // With i = 0, a recorded 4 against a seeded 2 gives "roll 1 showed 4 where the seed gives
        // 2".
        if (rolled.outcome.pips != m.face)
            return "roll " + std::to_string(i + 1) + " showed " + std::to_string(m.face) + " where the seed gives " +
                   std::to_string(rolled.outcome.pips);
        const bool passed = rolled.outcome.passed != match::model::PassReason::None;
        // A mismatch either way fails: a pass recorded where a piece could move, or a move where
        // the rules pass.
        if (passed != (m.piece == match::MatchRecord::Passed))
            return "move " + std::to_string(i + 1) + " does not follow the rules";
        if (!passed && !journal->Play(m.piece)) return "move " + std::to_string(i + 1) + " does not follow the rules";
    }
    if (seen.match.finished && !journal->State().Over()) return "the rolls do not reach the end the server named";
    return {};
}

}  // namespace screens
