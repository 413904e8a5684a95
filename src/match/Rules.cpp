#include "match/Rules.hpp"

#include <algorithm>

namespace match {

void Rules::Step(Progress& p, int32_t color) {
    const int32_t s = p.step;
    if (p.baseNum == -1 && s == TurnStep) p.baseNum = 1;
    if (p.baseNum == 1 && s + 1 >= EndStep + 1) p.baseNum = -1;  // standing on the finish: walk back
    const int32_t d = p.baseNum;
    const int32_t n = s + d;
    p.step = n;
    const int32_t cell = p.pathIndex.value_or(0);
    if (n == 1) {
        p.pathIndex = StartIndex[static_cast<size_t>(color) % StartIndex.size()];
    } else if (n < TurnStep) {
        const int32_t next = cell + 1;
        p.pathIndex = next > RingCells - 1 ? 0 : next;
    } else if (n == TurnStep) {
        p.pathIndex = cell + d;
    } else if (n == TurnStep + 1) {
        p.pathIndex = TurnStep + 1;
    } else {
        p.pathIndex = cell + d;
    }
}

int32_t Rules::MoveLength(int32_t step, int32_t face) { return step == 0 ? 1 : face + 1; }

std::vector<Rules::Progress> Rules::Walk(Progress start, int32_t color, int32_t face) {
    std::vector<Progress> out;
    const int32_t n = MoveLength(start.step, face);
    out.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        Step(start, color);
        out.push_back(start);
    }
    return out;
}

bool Rules::IsSafe(int32_t pathIndex) {
    return std::find(SafeIndex.begin(), SafeIndex.end(), pathIndex) != SafeIndex.end();
}

bool Rules::CanMove(int32_t step, int32_t face) {
    return face == SixFace ? step != EndStep : IsOnBoard(step);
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
        if (IsSafe(p)) {
            out.safeGroup.push_back(i);
        } else if (o.color != mover.color) {
            // Home columns carry the same numbers for every colour but are different cells.
            if (p <= TurnStep) out.captured.push_back(i);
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
    return lastFace == SixFace ? current : ClampSeat(current + 1, seats);
}

int32_t Rules::ClampSeat(int32_t value, int32_t seats) { return value < seats ? value : 0; }

bool Rules::SkippedOnTwoSeats(size_t position) { return (position & ~size_t{0b1011}) == 4; }

bool Rules::HasWon(const std::vector<int32_t>& seatSteps) {
    return !seatSteps.empty() && std::all_of(seatSteps.begin(), seatSteps.end(), [](int32_t s) { return s == EndStep; });
}

std::vector<size_t> Rules::ComputerChoices(const std::vector<int32_t>& steps, int32_t pips) {
    auto pick = [&](auto&& pred) {
        std::vector<size_t> out;
        for (size_t i = 0; i < steps.size(); ++i)
            if (pred(steps[i])) out.push_back(i);
        return out;
    };
    std::vector<size_t> set;
    if (pips == SixFace + 1) set = pick([](int32_t s) { return s == 0; });
    if (set.empty()) set = pick([&](int32_t s) { return s + pips == EndStep; });
    if (set.empty()) set = pick([](int32_t s) { return s >= 1 && s <= TurnStep; });
    if (set.empty()) set = pick([](int32_t s) { return IsOnBoard(s); });
    return set;
}

}  // namespace match
