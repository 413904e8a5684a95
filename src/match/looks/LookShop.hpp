#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/looks/LookCatalog.hpp"

namespace match {

// The looks a player owns and the one in use, per kind, kept in the preferences: "BoardTheme" and "DiceDesign"
// hold the chosen look's id, "OwnedBoardThemes" and "OwnedDiceDesigns" the ids bought, separated by commas. The
// first look of each kind is always owned. Absent keys (an older file) mean only the first is owned and used; an
// entry that does not read (another type, an unknown id, a look not owned) counts as absent.
class LookShop {
public:
    static constexpr const char* BoardChoiceKey = "BoardTheme";
    static constexpr const char* DiceChoiceKey = "DiceDesign";
    static constexpr const char* BoardOwnedKey = "OwnedBoardThemes";
    static constexpr const char* DiceOwnedKey = "OwnedDiceDesigns";

    enum class Result { Bought, AlreadyOwned, TooLittleGold, Unknown };

    static bool Owns(LookKind kind, size_t index);
    // The index of the look in use; 0 when the stored choice does not read.
    static size_t Chosen(LookKind kind);
    // Uses an owned look; false (nothing changes) for one not owned.
    static bool Choose(LookKind kind, size_t index);
    // Pays the price from the gold balance, owns the look and uses it. Nothing is paid or changed unless it is
    // Bought.
    static Result Buy(LookKind kind, size_t index);
    // The stored gold balance.
    static int32_t Balance();

private:
    static std::vector<std::string> OwnedIds(LookKind kind);
};

}  // namespace match
