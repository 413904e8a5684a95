#pragma once

#include <string>
#include <vector>

namespace match {

// A rule option as the table setup shows it: its name in the preferences, a title and one line of explanation.
struct RuleSwitch {
    std::string name;
    std::string title;
    std::string explain;
    bool defaultOn = false;
};

// The rule options a table may switch, in the order they are shown.
std::vector<RuleSwitch> RuleSwitches();

}  // namespace match
