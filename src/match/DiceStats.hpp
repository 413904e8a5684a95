#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "match/GameData.hpp"

namespace match {

class MatchJournal;

// How often each face came up, per seat: in this match, and in every match ever played on this device (stored
// as "DiceCount.<Colour>.<pips>" integers). Players who suspect the die can look, and a line says in plain
// words whether the counts look like a fair die, with the chi-square figure behind it on request.
class DiceStats {
public:
    static constexpr int Faces = 6;
    static constexpr int64_t FewestToJudge = 30;  // five a face expected: below that the test says little
    using Counts = std::array<int64_t, Faces>;

    static DiceStats& Instance();

    // A new match: this match's counts go back to zero; the all-time counts stay.
    void StartMatch();
    // A match that goes on (continued, perhaps in another run): this match's counts are its record's rolls.
    // The all-time counts have them already.
    void ResumeMatch(const MatchJournal& journal);
    // A roll of `face` (0..5) by the seat of `color`; also added to the stored all-time counts.
    void Record(ColorEnum color, int32_t face);

    const Counts& ThisMatch(ColorEnum color) const { return match_[static_cast<size_t>(color)]; }
    Counts ThisMatchTotal() const;
    static Counts AllTime(ColorEnum color);
    static Counts AllTimeTotal();
    static std::string PrefKey(ColorEnum color, int32_t face);

    // "These rolls look fair", "These rolls look uneven", or, with fewer than FewestToJudge rolls, "Too few
    // rolls to judge yet (12 so far)".
    static std::string FairnessLine(const Counts& counts);
    // The chi-square test's figure behind the words: "p = 0.62", "p < 0.01"; empty with too few rolls.
    static std::string FairnessFigure(const Counts& counts);

private:
    DiceStats() = default;
    std::array<Counts, 4> match_{};
};

}  // namespace match
