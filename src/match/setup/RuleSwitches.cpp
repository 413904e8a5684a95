/*
 * Pairs each listed rule option with its title and explanation, building a fresh vector on each
 * call, so a caller may change its copy freely.
 */
#include "match/setup/RuleSwitches.hpp"

namespace match {

std::vector<RuleSwitch> RuleSwitches() {
    using model::RuleOption;
    // Rows appear in this order. The list is written by hand, so a new option needs its own row to
    // be returned.
    return {
        {RuleOption::CaptureRollsAgain, "Capture bonus", "A capture earns another roll"},
        {RuleOption::FinishRollsAgain, "Finish bonus", "Finishing a piece earns another roll"},
        {RuleOption::ThirdSixLosesTurn, "Three sixes", "A third six in a row ends the turn"},
        {RuleOption::LeaveOnOne, "Leave on one", "A one also lets a piece leave the yard"},
        {RuleOption::ExactFinish, "Exact finish", "A roll past the finish cannot be played"},
        {RuleOption::NoSafeCells, "No safe stars", "Captures happen on the star cells too"},
        {RuleOption::QuickStart, "Quick start", "Every seat begins with a piece out"},
        {RuleOption::QuickMatch, "Quick match", "Two pieces each: about half as long"},
        {RuleOption::PlayForPlaces, "Play for places", "The others play on for 2nd and 3rd"},
    };
}

}  // namespace match
