#include "match/players/EasyPolicy.hpp"

#include "match/model/Board.hpp"

namespace match::players {

using model::Board;

int32_t EasyPolicy::Choose(const model::MatchState& s, const model::RuleSet&, const model::MoveList& moves,
                           model::RandomStream& random) {
    const int32_t pips = s.pips;
    // The sets in the order they are tried; a piece must also be one the rules let move.
    auto inSet = [&](int set, int32_t step) {
        switch (set) {
            case 0:
                return pips == 6 && step == 0;
            case 1:
                return step != 0 && step + pips == Board::EndStep;
            case 2:
                return step >= 1 && step <= Board::TurnStep;
            default:
                return step != 0 && step != Board::EndStep;
        }
    };
    for (int set = 0; set < 4; ++set) {
        model::MoveList pick;
        for (uint8_t p : moves)
            if (inSet(set, s.Step(s.seat, p))) pick.Add(p);
        if (!pick.Empty()) return pick.Size() == 1 ? pick[0] : pick[random.Below(pick.count)];
    }
    // Only under options the seed never had (a piece leaving the yard on a one): any legal move.
    return moves[random.Below(moves.count)];
}

}  // namespace match::players
