/*
 * Answers questions about a piece's walk, landings, stacks, turn order and a computer's candidates
 * from plain step numbers, holding no state. Walk, IsSafe and CanMove ask the model, while Step
 * repeats the turning rule for one cell at a time and keeps its direction in the caller's
 * Progress. Faces run from 0 to 5 and pips from 1 to 6, so calls crossing to the model add one.
 */
#include "match/Rules.hpp"

#include <algorithm>

#include "match/model/Board.hpp"
#include "match/model/MatchModel.hpp"

namespace match {

void Rules::Step(Progress& p, int32_t color) {
    // A piece that has walked back to TurnStep turns forward again, so it never backs out onto the
    // ring. From 56 going forward, three calls give 57, 56, 55.
    if (p.baseNum == -1 && p.step == TurnStep) p.baseNum = 1;
    if (p.baseNum == 1 && p.step >= EndStep) p.baseNum = -1;  // standing on the finish: walk back
    p.step += p.baseNum;
    const int32_t cell = model::Board::PathIndexOf(color & 3, p.step);
    p.pathIndex = cell < 0 ? std::nullopt : std::optional<int32_t>(cell);
}

int32_t Rules::MoveLength(int32_t step, int32_t face) {
    return step == 0 ? 1 : face + 1;
}

std::vector<Rules::Progress> Rules::Walk(Progress start, int32_t color, int32_t face) {
    // The move as the match model plays it, alone at a table.
    const int32_t c = color & 3;
    // The next colour only fills the second seat; the wrap pairs Green 3 with Yellow 0.
    model::MatchState s = model::MatchModel::Start(*model::Seats::Of(std::array{c, (c + 1) % 4}), {}, 0, 1);
    // Clamped before the narrowing cast, so a step outside 0..57 cannot wrap into another valid
    // one.
    s.steps[0] = static_cast<uint8_t>(std::clamp(start.step, 0, EndStep));
    s.pips = static_cast<uint8_t>(face + 1);
    std::vector<Progress> out;
    const auto applied = model::MatchModel::Apply(s, {}, 0);
    if (!applied) return out;
    int32_t at = start.step;
    for (size_t i = 0; i < applied->outcome.walkLength; ++i) {
        const int32_t step = applied->outcome.walk[i];
        // Direction comes from comparing neighbouring steps, not from start.baseNum: from 55, a
        // walk of 56, 57, 56 gives 1, 1, -1.
        out.push_back({step, model::Board::PathIndexOf(c, step), step >= at ? 1 : -1});
        at = step;
    }
    return out;
}

bool Rules::IsSafe(int32_t pathIndex) {
    return model::Board::IsSafe(pathIndex);
}

bool Rules::CanMove(int32_t step, int32_t face) {
    return model::MatchModel::CanMove(step, face + 1, {});
}

std::vector<size_t> Rules::Movable(const std::vector<int32_t>& steps, int32_t face) {
    std::vector<size_t> out;
    for (size_t i = 0; i < steps.size(); ++i)
        if (CanMove(steps[i], face)) out.push_back(i);
    return out;
}

Rules::Landing Rules::ResolveLanding(const PieceRecord& mover, const std::vector<PieceRecord>& others) {
    Landing out;
    if (!mover.pathIndex) return out;
    const int32_t p = *mover.pathIndex;
    for (size_t i = 0; i < others.size(); ++i) {
        const PieceRecord& o = others[i];
        if (!o.pathIndex || *o.pathIndex != p) continue;
        // Tested before colour, since on a safe cell nobody is captured and all colours stack
        // together.
        if (IsSafe(p)) {
            out.safeGroup.push_back(i);
        } else if (o.color != mover.color) {
            // Home columns carry the same numbers for every colour but are different cells.
            if (model::Board::IsRing(p)) out.captured.push_back(i);
        } else {
            out.sameGroup.push_back(i);
        }
    }
    return out;
}

std::vector<int32_t> Rules::StackQuadrants(size_t groupSize, bool safeCell) {
    if (groupSize < 2) return {};
    // Two pieces of different colours sit on the diagonal so that both stay easy to tell apart.
    if (safeCell && groupSize == 2) return {0, 3};
    std::vector<int32_t> out;
    for (size_t j = 0; j < groupSize; ++j) out.push_back(static_cast<int32_t>(j));
    return out;
}

int32_t Rules::NextSeat(int32_t current, int32_t lastFace, int32_t seats) {
    // lastFace is a face index, so a six arrives as 5.
    return lastFace == SixFace ? current : ClampSeat(current + 1, seats);
}

int32_t Rules::ClampSeat(int32_t value, int32_t seats) {
    return value < seats ? value : 0;
}

bool Rules::SkippedOnTwoSeats(size_t position) {
    // Position 13 (0b1101) masks to 4 and is skipped; 20 keeps its higher bit and is not.
    return (position & ~size_t{0b1011}) == 4;
}

bool Rules::HasWon(const std::vector<int32_t>& seatSteps) {
    // all_of is true for an empty list, so a seat without pieces must be ruled out first.
    return !seatSteps.empty() &&
           std::all_of(seatSteps.begin(), seatSteps.end(), [](int32_t s) { return s == EndStep; });
}

std::vector<size_t> Rules::ComputerChoices(const std::vector<int32_t>& steps, int32_t pips) {
    auto pick = [&](auto&& pred) {
        std::vector<size_t> out;
        for (size_t i = 0; i < steps.size(); ++i)
            if (pred(steps[i])) out.push_back(i);
        return out;
    };
    std::vector<size_t> set;
    // Takes pips, not a face. Each later set is tried only when those before it are empty: steps
    // {0, 53, 10} with 4 pips give index 1, as 53 + 4 is 57.
    if (pips == SixFace + 1) set = pick([](int32_t s) { return s == 0; });
    if (set.empty()) set = pick([&](int32_t s) { return s + pips == EndStep; });
    if (set.empty()) set = pick([](int32_t s) { return s >= 1 && s <= TurnStep; });
    if (set.empty()) set = pick([](int32_t s) { return IsOnBoard(s); });
    return set;
}

}  // namespace match
