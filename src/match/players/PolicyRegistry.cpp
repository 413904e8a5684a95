/*
 * Looks policies up by exact name in the list All returns: Find gives null for an unknown name,
 * Make turns that into a null policy, and Names joins the names with commas.
 */
#include "match/model/PolicyRegistry.hpp"

namespace match::model {

const PolicyInfo* PolicyRegistry::Find(std::string_view name) {
    for (const PolicyInfo& p : All())
        if (p.name == name) return &p;
    return nullptr;
}

std::unique_ptr<Policy> PolicyRegistry::Make(std::string_view name) {
    const PolicyInfo* p = Find(name);
    return p ? p->make() : nullptr;
}

std::string PolicyRegistry::Names() {
    std::string out;
    for (const PolicyInfo& p : All()) {
        if (!out.empty()) out += ", ";
        out += p.name;
    }
    return out;
}

}  // namespace match::model
