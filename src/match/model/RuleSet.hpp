#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match::model {

// Optional rules, every one off by default (the plain game). Stored and typed by name, so adding an option
// later leaves every stored setting readable.
enum class RuleOption : uint8_t {
    CaptureRollsAgain,  // a capture grants another roll
    FinishRollsAgain,   // bringing a piece to the finish grants another roll
    ThirdSixLosesTurn,  // a third six in a row ends the turn without its move
    LeaveOnOne,         // a piece leaves the yard on a 1 as well as a 6
    ExactFinish,        // a roll past the finish cannot be played (no walking back)
    NoSafeCells,        // captures on the safe cells too
    QuickStart,         // every seat begins with one piece on its start cell
    QuickMatch,         // two pieces a seat: the other two begin at the finish
    PlayForPlaces,      // play goes on after the first seat is home until every place is known
    Count
};

struct RuleSet {
    uint32_t bits = 0;

    constexpr bool Has(RuleOption o) const { return (bits >> static_cast<uint32_t>(o)) & 1u; }
    constexpr RuleSet With(RuleOption o, bool on = true) const {
        const uint32_t m = 1u << static_cast<uint32_t>(o);
        return RuleSet{on ? (bits | m) : (bits & ~m)};
    }
    bool operator==(const RuleSet&) const = default;

    static constexpr size_t OptionCount = static_cast<size_t>(RuleOption::Count);
    // "capture-rolls-again", "finish-rolls-again", "third-six-loses-turn", "leave-on-one", "exact-finish",
    // "no-safe-cells", "quick-start", "quick-match", "play-for-places".
    static std::string_view Name(RuleOption o);
    static std::optional<RuleOption> FromName(std::string_view name);
    static const std::array<RuleOption, OptionCount>& All();

    // The options that are on, by name, comma-separated in option order ("" for the plain rules).
    std::string ToText() const;
    // Reads a comma-separated list (blanks around names ignored, "" the plain rules). Unknown names are
    // left out and listed in `unknown` when given; the caller decides whether that is an error.
    static RuleSet FromText(std::string_view text, std::vector<std::string>* unknown = nullptr);
    // The same for a list of names, as a stored record keeps them.
    static RuleSet FromNames(const std::vector<std::string>& names, std::vector<std::string>* unknown = nullptr);

private:
    RuleSet WithNamed(std::string_view name, std::vector<std::string>* unknown) const;
};

}  // namespace match::model
