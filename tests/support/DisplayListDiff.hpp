#pragma once

#include <string>

#include "engine/platform/Render.hpp"

namespace testing_support {

// The first difference between two display lists, field by field ("item 12 (node 40): text \"5\" vs \"6\""),
// or "" when they are the same in every item, every value and the order.
std::string DisplayListDiff(const engine::DisplayList& a, const engine::DisplayList& b);

}  // namespace testing_support
