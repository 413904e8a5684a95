#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "match/model/Policy.hpp"

namespace match::model {

struct PolicyInfo {
    std::string_view name;   // what --players and stored tables use
    std::string_view about;  // one line for usage texts
    std::unique_ptr<Policy> (*make)();
};

// The policies by name. The list itself is in PolicyList.cpp: a new policy adds one line there.
class PolicyRegistry {
public:
    static std::span<const PolicyInfo> All();
    static const PolicyInfo* Find(std::string_view name);
    // A fresh instance, or null for an unknown name.
    static std::unique_ptr<Policy> Make(std::string_view name);
    // "random, ..." for messages.
    static std::string Names();
};

}  // namespace match::model
