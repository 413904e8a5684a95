/*
 * Plays 450 random matches, 150 each with two, three and four seats, through both the model and a
 * small reference, and compares the two as they go. The test draws every die face itself and hands
 * it to both sides, then picks one of the moves they agree on. Seat and movable pieces are
 * compared each turn and all steps after each move, so a difference fails at the turn where it
 * first shows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "match/model/MatchModel.hpp"

// The plain rule set plays the game as it has always been played. The reference below is the turn flow
// written out step by step as the board walks it (one cell at a time, turning back at the finish, the landing
// checked against every other piece's cell); the model must make the same moves from the same faces and
// choices, move for move.

using namespace match::model;

namespace {

struct Reference {
    static constexpr int Start[4] = {1, 14, 27, 40};
    struct Piece {
        // Step 0 with cell -1 is the yard. Steps 1 to 51 lie on the shared ring, and from 52 to 57
        // the cell equals the step.
        int color, step = 0, cell = -1;
    };
    std::vector<int> colors;
    std::vector<Piece> pieces;
    int seat = 0, face = 0;
    std::optional<int> winner;

    Reference(std::vector<int> seatColors, int drawn) : colors(std::move(seatColors)) {
        for (int c : colors)
            for (int i = 0; i < 4; ++i) pieces.push_back({c});
        seat = drawn + 1 < static_cast<int>(colors.size()) ? drawn + 1 : 0;
    }
    static bool Safe(int cell) { return cell == 9 || cell == 22 || cell == 35 || cell == 48; }
    // The caller keeps `dir` for the whole move, so a piece that turns at 57 goes on walking back:
    // a six from step 55 visits 56, 57, 56, 55, 54 and ends on 53. No roll is long enough to walk
    // back out of the column.
    static void StepOnce(Piece& p, int& dir) {
        if (dir == 1 && p.step >= 57) dir = -1;
        const int n = p.step + dir;
        if (n == 1)
            p.cell = Start[p.color];
        else if (n < 51)
            p.cell = p.cell + 1 > 51 ? 0 : p.cell + 1;
        else if (n == 52)
            p.cell = 52;
        else
            p.cell += dir;
        p.step = n;
    }
    std::vector<int> Movable() const {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) {
            const int s = pieces[static_cast<size_t>(seat * 4 + i)].step;
            // Face 5 is a six, which moves any piece not yet home; other faces need a piece
            // already out of the yard.
            if (face == 5 ? s != 57 : s != 0 && s != 57) out.push_back(i);
        }
        return out;
    }
    void Roll(int f) {
        face = f;
        if (Movable().empty() && face != 5) seat = seat + 1 < static_cast<int>(colors.size()) ? seat + 1 : 0;
    }
    void Choose(int i) {
        Piece& p = pieces[static_cast<size_t>(seat * 4 + i)];
        int dir = 1;
        const int n = p.step == 0 ? 1 : face + 1;
        for (int k = 0; k < n; ++k) StepOnce(p, dir);
        // Only ring landings can capture. Cells 52 to 57 carry the same numbers for every colour,
        // so without the `<= 51` test pieces in different home columns would hit each other.
        if (p.step == 57) {
            bool all = true;
            for (int j = 0; j < 4; ++j) all = all && pieces[static_cast<size_t>(seat * 4 + j)].step == 57;
            if (all) winner = seat;
        } else if (!Safe(p.cell) && p.cell <= 51) {
            for (Piece& o : pieces)
                if (o.color != p.color && o.step != 0 && o.cell == p.cell) o = {o.color};
        }
        if (face != 5 && !winner) seat = seat + 1 < static_cast<int>(colors.size()) ? seat + 1 : 0;
    }
};

TEST(SeedRules, ThePlainRuleSetMakesTheSameMovesAsTheGameAlwaysHas) {
    const std::vector<std::vector<int>> tables = {{0, 2}, {0, 1, 2}, {0, 1, 2, 3}};
    std::mt19937_64 rng(20240601);
    int matches = 0;
    for (const auto& colors : tables)
        for (int m = 0; m < 150; ++m, ++matches) {
            SCOPED_TRACE("match " + std::to_string(matches));
            const int drawn = static_cast<int>(rng() % colors.size());
            Reference ref(colors, drawn);
            MatchState s = MatchModel::Start(*Seats::Of(colors), {}, rng(), drawn);
            for (int turn = 0; !ref.winner; ++turn) {
                ASSERT_LT(turn, 20000);
                ASSERT_EQ(s.seat, ref.seat) << "turn " << turn;
                const int face = static_cast<int>(rng() % 6);
                // Movable() reads `face`, so it must be set before the call.
                ref.face = face;
                const auto movable = ref.Movable();
                const auto rolled = MatchModel::Roll(s, {}, face + 1);
                std::vector<int> got(rolled.outcome.moves.begin(), rolled.outcome.moves.end());
                ASSERT_EQ(got, movable) << "turn " << turn << " face " << face;
                s = rolled.state;
                if (movable.empty()) {
                    ref.Roll(face);
                    continue;
                }
                const int pick = movable[rng() % movable.size()];
                ref.Choose(pick);
                s = MatchModel::Apply(s, {}, pick)->state;
                for (size_t i = 0; i < ref.pieces.size(); ++i) ASSERT_EQ(s.steps[i], ref.pieces[i].step) << s;
            }
            EXPECT_EQ(s.winner, *ref.winner);
        }
}

}  // namespace
