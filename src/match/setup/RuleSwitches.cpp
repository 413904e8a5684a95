#include "match/setup/RuleSwitches.hpp"

namespace match {

std::vector<RuleSwitch> RuleSwitches() { return {}; }

}  // namespace match
