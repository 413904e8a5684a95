/*
 * Counts die faces per colour, for the current match in match_ and for all time in the
 * preferences, and judges whether a set of counts looks fair. Record adds a roll to both, while
 * StartMatch and ResumeMatch set the match counts anew. FairnessLine and FairnessFigure take such
 * counts and rest on the same chi-square test, so the words and the figure agree.
 */
#include "match/DiceStats.hpp"

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "core/utils/Stats.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "match/record/MatchJournal.hpp"

namespace match {
namespace {

constexpr ColorEnum Colors[] = {ColorEnum::Yellow, ColorEnum::Blue, ColorEnum::Red, ColorEnum::Green};
// Below this a fair die is blamed less than once in a hundred looks.
constexpr double UnevenBelow = 0.01;

}  // namespace

DiceStats& DiceStats::Instance() {
    static DiceStats stats;
    return stats;
}

void DiceStats::StartMatch() { match_ = {}; }

// The rolls went into the stored counts when they were made, so this rebuilds the match counts
// alone; adding to both would count them twice.
void DiceStats::ResumeMatch(const MatchJournal& journal) {
    match_ = {};
    const model::MatchState& state = journal.State();
    auto count = [&](int32_t seat, int32_t pips) {
        if (seat < 0 || seat >= state.SeatCount() || pips < 1 || pips > Faces) return;
        const auto color = static_cast<size_t>(state.ColorOf(seat));
        // The journal speaks of pips from 1, the counters of faces from 0: 4 pips go to entry 3.
        if (color < match_.size()) ++match_[color][static_cast<size_t>(pips - 1)];
    };
    const MatchRecord record = journal.Record();
    for (size_t i = 0; i < record.moves.size() && i < journal.MoveCount(); ++i)
        count(journal.SeatOfMove(i), record.moves[i].face);
    // A roll whose move is not yet played is in no move entry, so it is counted here for the seat
    // to play.
    if (record.rolled) count(state.seat, record.rolled->face);
}

std::string DiceStats::PrefKey(ColorEnum color, int32_t face) {
    return "DiceCount." + std::string(ColorName(color)) + "." + std::to_string(face + 1);
}

void DiceStats::Record(ColorEnum color, int32_t face) {
    const auto c = static_cast<size_t>(color);
    if (c >= match_.size() || face < 0 || face >= Faces) {
        engine::Log::Warning("DiceStats: no face " + std::to_string(face) + " to count");
        return;
    }
    ++match_[c][static_cast<size_t>(face)];
    engine::Engine* e = engine::Engine::TryGet();
    // Without an engine the roll still counts for the match.
    if (!e) return;
    const std::string key = PrefKey(color, face);
    const int32_t stored = e->GetPrefs().GetInt(key, 0);
    // A damaged or edited count restarts rather than going negative or wrapping.
    if (stored < 0 || stored == std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("DiceStats: stored count \"" + key + "\" is out of range; counting it afresh");
        e->GetPrefs().SetInt(key, 1);
        return;
    }
    e->GetPrefs().SetInt(key, stored + 1);
}

DiceStats::Counts DiceStats::ThisMatchTotal() const {
    Counts sum{};
    for (const Counts& seat : match_)
        for (size_t f = 0; f < sum.size(); ++f) sum[f] += seat[f];
    return sum;
}

DiceStats::Counts DiceStats::AllTime(ColorEnum color) {
    Counts out{};
    engine::Engine* e = engine::Engine::TryGet();
    if (!e) return out;
    for (int32_t f = 0; f < Faces; ++f) {
        const int32_t v = e->GetPrefs().GetInt(PrefKey(color, f), 0);
        // A negative stored count reads as 0, so it cannot pull a total down.
        out[static_cast<size_t>(f)] = v > 0 ? v : 0;
    }
    return out;
}

DiceStats::Counts DiceStats::AllTimeTotal() {
    Counts sum{};
    for (ColorEnum c : Colors) {
        const Counts seat = AllTime(c);
        for (size_t f = 0; f < sum.size(); ++f) sum[f] += seat[f];
    }
    return sum;
}

namespace {

// The chance of counts this uneven from a fair die; none with too few rolls to judge.
std::optional<double> FairP(const DiceStats::Counts& counts) {
    int64_t total = 0;
    for (int64_t c : counts) total += c;
    if (total < DiceStats::FewestToJudge) return std::nullopt;
    // With the total known, the last count follows from the others, which leaves Faces - 1 degrees
    // of freedom.
    return core::Stats::ChiSquareP(core::Stats::ChiSquareUniform({counts.begin(), counts.end()}), DiceStats::Faces - 1);
}

}  // namespace

std::string DiceStats::FairnessLine(const Counts& counts) {
    const std::optional<double> p = FairP(counts);
    if (!p) {
        int64_t total = 0;
        for (int64_t c : counts) total += c;
        return "Too few rolls to judge yet (" + std::to_string(total) + " so far)";
    }
    // A p of exactly 0.01 still counts as fair.
    return *p < UnevenBelow ? "These rolls look uneven" : "These rolls look fair";
}

std::string DiceStats::FairnessFigure(const Counts& counts) {
    const std::optional<double> p = FairP(counts);
    if (!p) return {};
    // Two decimals would turn 0.003 into 0.00, so small values are given as a bound; 0.056 prints
    // as p = 0.06.
    if (*p < UnevenBelow) return "p < 0.01";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", *p);
    return std::string("p = ") + text;
}

}  // namespace match
