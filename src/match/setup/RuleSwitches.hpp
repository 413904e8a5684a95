#pragma once

#include <string>
#include <vector>

#include "match/model/RuleSet.hpp"

namespace match {

// A rule option as the table setup shows it: a title and one line of explanation.
struct RuleSwitch {
    model::RuleOption option;
    std::string title;
    std::string explain;
};

// Every rule option of the rule set, in the order they are shown.
std::vector<RuleSwitch> RuleSwitches();

}  // namespace match
