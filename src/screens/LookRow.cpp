/*
 * Steps through the looks of one kind and chooses or buys them through the shop. Bind ties the
 * buttons to Step and OnBuy and starts at the chosen look, but writes no text, so Refresh has to
 * follow before the row shows it. Step and OnBuy change the state first and then call Refresh,
 * which redraws name, price and buy button from shown_.
 */
#include "screens/LookRow.hpp"

#include <string>

#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "match/looks/LookShop.hpp"
#include "ui/BaseComponent.hpp"
#include "ui/UIManager.hpp"

namespace screens {
namespace {

// A missing row, part or text is skipped silently, so a row may leave out parts.
void SetText(engine::Node* row, const char* part, const std::string& words) {
    engine::Node* n = row ? row->FindChild(part) : nullptr;
    if (auto* text = n ? n->GetComponentInChildren<engine::Text>() : nullptr) text->text = words;
}

}  // namespace

void LookRow::Bind(ui::BaseComponent& owner, engine::Node* row) {
    row_ = row;
    owner_ = &owner;
    if (!row) return;
    shown_ = match::LookShop::Chosen(kind_);
    if (engine::Node* b = row->FindChild("Prev"))
        owner.BindButton(
            b, [this] { Step(-1); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* b = row->FindChild("Next"))
        owner.BindButton(
            b, [this] { Step(1); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    if (engine::Node* b = row->FindChild("Buy"))
        owner.BindButton(
            b, [this] { OnBuy(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

void LookRow::Refresh() {
    engine::Node* row = row_.Get();
    const match::LookCatalog& catalog = match::LookCatalog::Get();
    const size_t count = catalog.Count(kind_);
    if (!row || count == 0) return;
    // An index past the end of the catalogue falls back to the first look.
    if (shown_ >= count) shown_ = 0;
    const bool owned = match::LookShop::Owns(kind_, shown_);
    SetText(row, "Name", catalog.NameAt(kind_, shown_));
    SetText(row, "Price", owned ? std::string("Owned") : std::to_string(catalog.PriceAt(kind_, shown_)) + " gold");
    if (engine::Node* buy = row->FindChild("Buy")) buy->SetActive(!owned);
}

void LookRow::Step(int by) {
    const size_t count = match::LookCatalog::Get().Count(kind_);
    if (count == 0) return;
    const auto n = static_cast<long>(count);
    // Signed arithmetic, since % keeps the sign: with 5 looks, stepping back from 0 gives (-1 % 5
    // + 5) % 5 = 4, and forward from 4 gives 0.
    shown_ = static_cast<size_t>(((static_cast<long>(shown_) + by) % n + n) % n);
    // A look not owned is only shown; the choice stays as it was.
    if (match::LookShop::Owns(kind_, shown_)) match::LookShop::Choose(kind_, shown_);
    Refresh();
}

void LookRow::OnBuy() {
    const match::LookShop::Result r = match::LookShop::Buy(kind_, shown_);
    if (r == match::LookShop::Result::Bought && owner_) owner_->PlaySfx("gold");
    if (r == match::LookShop::Result::TooLittleGold && ui::UIManager::inst) {
        const int32_t price = match::LookCatalog::Get().PriceAt(kind_, shown_);
        ui::UIManager::inst->ShowTextTip("Not enough gold: " + std::to_string(price) + " needed, " +
                                         std::to_string(match::LookShop::Balance()) + " in hand");
    }
    // Runs after every result, so a purchase turns the price into "Owned" and hides the buy
    // button.
    Refresh();
}

}  // namespace screens
