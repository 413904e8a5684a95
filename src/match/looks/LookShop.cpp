/*
 * Tracks which looks the player owns and uses, by storing look ids in the preferences and turning
 * them back into catalog indexes on each call. Ownership and choice are not cached here, so a
 * changed entry counts from the next call on. Buy ties the parts together: it checks index,
 * ownership and balance, writes the owned list, takes the gold and goes through Choose, which
 * stores the choice and dispatches LooksChanged. Without an engine there are no preferences, so
 * just the first look is owned, and buying and choosing fail.
 */
#include "match/looks/LookShop.hpp"

#include <algorithm>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "match/GameData.hpp"

namespace match {
namespace {

const char* ChoiceKey(LookKind kind) {
    return kind == LookKind::Board ? LookShop::BoardChoiceKey : LookShop::DiceChoiceKey;
}
const char* OwnedKey(LookKind kind) {
    return kind == LookKind::Board ? LookShop::BoardOwnedKey : LookShop::DiceOwnedKey;
}

engine::Prefs* PrefsOrNull() {
    engine::Engine* e = engine::Engine::TryGet();
    return e ? &e->GetPrefs() : nullptr;
}

}  // namespace

std::vector<std::string> LookShop::OwnedIds(LookKind kind) {
    std::vector<std::string> out;
    engine::Prefs* prefs = PrefsOrNull();
    if (!prefs) return out;
    const std::string text = prefs->GetString(OwnedKey(kind));
    size_t from = 0;
    // Going up to the size itself is harmless, as IsId refuses the empty piece there or between
    // two commas. "night,,sea" steps from 0 to 6, 7 and 11 and yields two ids.
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        std::string id = text.substr(from, comma - from);
        if (LookCatalog::IsId(id) && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
        from = comma + 1;
    }
    return out;
}

bool LookShop::Owns(LookKind kind, size_t index) {
    const LookCatalog& catalog = LookCatalog::Get();
    if (index >= catalog.Count(kind)) return false;
    if (index == 0) return true;
    const std::vector<std::string> owned = OwnedIds(kind);
    return std::find(owned.begin(), owned.end(), catalog.IdAt(kind, index)) != owned.end();
}

size_t LookShop::Chosen(LookKind kind) {
    engine::Prefs* prefs = PrefsOrNull();
    if (!prefs || !prefs->HasKey(ChoiceKey(kind))) return 0;
    const std::string id = prefs->GetString(ChoiceKey(kind));
    const int32_t at = LookCatalog::Get().Find(kind, id);
    if (at < 0 || !Owns(kind, static_cast<size_t>(at))) {
        // Asked every turn: said once for each value. The entry stays as it is (a newer game may know the look).
        static std::string said[2];
        std::string& last = said[kind == LookKind::Board ? 0 : 1];
        if (last != id) {
            last = id;
            engine::Log::Warning(std::string("Looks: \"") + ChoiceKey(kind) +
                                 "\" names no look owned here; the first is used");
        }
        return 0;
    }
    return static_cast<size_t>(at);
}

bool LookShop::Choose(LookKind kind, size_t index) {
    engine::Prefs* prefs = PrefsOrNull();
    if (!prefs || !Owns(kind, index)) return false;
    const std::string& id = LookCatalog::Get().IdAt(kind, index);
    if (prefs->GetString(ChoiceKey(kind)) != id) {
        prefs->SetString(ChoiceKey(kind), id);
        // Sent after the choice is stored, because LookPainter reads it back through Chosen while
        // it handles the event.
        core::EventCenter::Dispatch(core::events::LooksChanged, {});
    }
    return true;
}

int32_t LookShop::Balance() {
    engine::Prefs* prefs = PrefsOrNull();
    return prefs ? prefs->GetInt(GameData::GoldKey, GameData::DefaultGold) : 0;
}

LookShop::Result LookShop::Buy(LookKind kind, size_t index) {
    const LookCatalog& catalog = LookCatalog::Get();
    engine::Prefs* prefs = PrefsOrNull();
    if (!prefs || index >= catalog.Count(kind)) return Result::Unknown;
    if (Owns(kind, index)) return Result::AlreadyOwned;
    const int32_t price = catalog.PriceAt(kind, index);
    if (Balance() < price) return Result::TooLittleGold;
    // Rebuilt from the parsed list, so duplicates and malformed ids vanish on writing, while
    // well-formed ids this catalog lacks are kept.
    std::vector<std::string> owned = OwnedIds(kind);
    owned.push_back(catalog.IdAt(kind, index));
    std::string text;
    for (const std::string& id : owned) text += (text.empty() ? "" : ",") + id;
    // Owned before paid: the balance's listeners may look at what was bought.
    prefs->SetString(OwnedKey(kind), text);
    GameData::Instance()->ChangeGold(price, false);
    // Must follow the write of the owned list: Choose asks Owns, which reads that list back and
    // would refuse the look before.
    Choose(kind, index);
    return Result::Bought;
}

}  // namespace match
