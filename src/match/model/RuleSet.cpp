/*
 * Converts rule options between bits and names. Both readers fold each name through WithNamed,
 * which returns a new set, so repeated names change nothing and their order is irrelevant. Writing
 * walks the options in enum order, so equal sets give equal text.
 */
#include "match/model/RuleSet.hpp"

namespace match::model {
namespace {

// Indexed by enum value, so the order must match RuleOption; a list that is too short still
// compiles and leaves empty names at the end.
constexpr std::array<std::string_view, RuleSet::OptionCount> Names{
    "capture-rolls-again", "finish-rolls-again", "third-six-loses-turn", "leave-on-one",
    "exact-finish",        "no-safe-cells",      "quick-start",          "quick-match",
    "play-for-places"};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view RuleSet::Name(RuleOption o) {
    const auto i = static_cast<size_t>(o);
    // Count or anything above it gives an empty name instead of reading past the array.
    return i < Names.size() ? Names[i] : std::string_view{};
}

std::optional<RuleOption> RuleSet::FromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<RuleOption>(i);
    return std::nullopt;
}

const std::array<RuleOption, RuleSet::OptionCount>& RuleSet::All() {
    static const auto all = [] {
        std::array<RuleOption, OptionCount> a{};
        for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<RuleOption>(i);
        return a;
    }();
    return all;
}

std::string RuleSet::ToText() const {
    std::string out;
    for (RuleOption o : All()) {
        if (!Has(o)) continue;
        if (!out.empty()) out += ',';
        out += Name(o);
    }
    return out;
}

RuleSet RuleSet::FromText(std::string_view text, std::vector<std::string>* unknown) {
    RuleSet out;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // Without a comma the item above was the whole rest, and emptying the text ends the loop.
        // "a,,b" yields an empty item, which is skipped and not reported as unknown.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (!item.empty()) out = out.WithNamed(item, unknown);
    }
    return out;
}

RuleSet RuleSet::FromNames(const std::vector<std::string>& names, std::vector<std::string>* unknown) {
    RuleSet out;
    for (const std::string& name : names) out = out.WithNamed(name, unknown);
    return out;
}

RuleSet RuleSet::WithNamed(std::string_view name, std::vector<std::string>* unknown) const {
    if (auto o = FromName(name)) return With(*o);
    if (unknown) unknown->emplace_back(name);
    return *this;
}

}  // namespace match::model
