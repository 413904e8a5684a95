/*
 * Shows the outcome of a finished match. OnOpen turns on the winner's banner from the colour in
 * GameData, fills the summary rows from the last MatchResult and throws confetti. With an online
 * room on the board, ShowDiceLine also sets online_, which shortens UpdateDueIn from Forever to
 * 0.25, and OnUpdate then pumps the room and shows its dice line afresh. The review button must be
 * shown or hidden before ShowDiceLine runs, because that method reads its state to place the
 * way-home button.
 */
#include "screens/SettlementPop.hpp"

#include <cmath>
#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/base/Log.hpp"
#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/GameManager.hpp"
#include "match/MatchResult.hpp"
#include "match/setup/CurrentTable.hpp"
#include "screens/ReviewPanel.hpp"
#include "screens/online/OnlinePlay.hpp"
#include "screens/online/Widgets.hpp"

namespace screens {

void SettlementPop::OnCreate() {
    ui::BaseView::OnCreate();
    // The pop-up does not close itself on the way home: entering the home view removes it.
    auto backHome = [] { core::EventCenter::Dispatch(core::events::BackHome, {}); };
    BindButton(closeBtn.Get(), backHome, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(backBtn.Get(), backHome, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        againBtn.Get(), [this] { OnAgainClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        reviewBtn.Get(), [this] { OnReviewClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
}

// Null until OnReviewClick has opened a panel.
ReviewPanel* SettlementPop::Review() const {
    return review_.Get();
}

void SettlementPop::OnReviewClick() {
    // A panel opened earlier is switched back on, so a second one is not stacked over it.
    if (ReviewPanel* r = review_.Get()) {
        r->GetNode()->SetActive(true);
        return;
    }
    const auto& record = match::MatchResult::Last().record;
    if (!record) return;
    review_ = ReviewPanel::Open(Main.Get(), *record, {});
}

void SettlementPop::OnOpen(const engine::Args& args) {
    ui::BaseView::OnOpen(args);
    const auto index = static_cast<size_t>(match::GameData::Instance()->winColor);
    engine::Node* banners = win.Get();
    engine::Node* banner = banners ? banners->Child(index) : nullptr;
    // Without a banner the opening stops here: no summary, no dice line, and no confetti, which
    // needs the banner's place to start from.
    if (!banner) {
        engine::Log::Error(
            engine::Format("SettlementPop: no winner banner {0} under \"win\"", {std::to_string(index)}));
        return;
    }
    banner->SetActive(true);
    // The banner names the winner as the table does ("You win!" for the one person against computers): the
    // board's own table, which for a continued match need not be the one the next match would seat.
    const match::GameManager* board = match::GameManager::Live();
    const match::Table& table = board ? board->GetTable() : match::CurrentTable::Get();
    // A winning colour that has no seat at this table leaves the banner's own text as it is.
    if (const auto seat = table.SeatOf(match::GameData::Instance()->winColor)) {
        const std::string line = table.WinnerLine(*seat);
        size_t letters = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts
        // characters. "Green · Hard wins!" is 19 bytes but 18 letters, over 15, and is set at 52;
        // "You win!" has 8 and gets 64.
        for (const char c : line) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // "Green · Hard wins!" would run past the band at the banner's size.
        const float size = letters > 15 ? 52.0f : 64.0f;
        for (const char* part : {"Shade", "Text"})
            if (engine::Node* n = banner->FindChild(part))
                if (auto* t = n->GetComponent<engine::Text>()) {
                    t->text = line;
                    t->fontSize = size;
                }
    }
    ShowSummary();
    if (engine::Node* b = reviewBtn.Get()) b->SetActive(match::MatchResult::Last().record.has_value());
    ShowDiceLine();
    Celebrate(banner);
}

void SettlementPop::ShowDiceLine() {
    const OnlineRoom* room = OnlinePlay::Room();
    // Worked out again on each call, so once the room is gone or off the board, OnUpdate returns
    // early and UpdateDueIn goes back to Forever.
    online_ = room && room->OnBoard();
    if (!online_) return;
    // A room's match is played once: no replay of it here.
    if (engine::Node* again = againBtn.Get()) again->SetActive(false);
    // The way home alone in the middle, unless the review is there.
    const bool review = reviewBtn.Get() && reviewBtn.Get()->ActiveSelf();
    // Just x is set to 0; the button keeps its height on the panel.
    if (engine::Node* back = backBtn.Get(); back && !review)
        if (auto* rect = back->GetComponent<engine::LayoutRect>())
            rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
    engine::Node* panel = Main.Get() ? Main.Get() : GetNode();
    // Looked up by name first, because this runs again on each update and would otherwise add
    // another label every time.
    engine::Node* line = panel->FindChild(DiceLineName);
    if (!line) line = widgets::Label(panel, DiceLineName, "", {0, -425}, {900, 36}, 24, true, "#2E7D32");
    // The words decide the colour: nothing said yet is grey, a line beginning with "Dice checked"
    // is green, anything else is red. A change to that opening phrase must be made here too.
    const std::string& said = room->DiceLine();
    widgets::SetText(line, said.empty() ? "Checking the dice…" : said);
    if (auto* t = line->GetComponent<engine::Text>())
        t->color = widgets::Hex(said.rfind("Dice checked", 0) == 0 ? "#2E7D32" : said.empty() ? "#546E7A" : "#C62828");
}

void SettlementPop::OnUpdate(float) {
    if (!online_) return;
    // Pumping comes first, so the line shows what has just arrived.
    OnlinePlay::Pump();
    ShowDiceLine();
}

void SettlementPop::ShowSummary() {
    engine::Node* table = summary.Get();
    if (!table) return;
    const match::MatchResult& result = match::MatchResult::Last();
    const auto set = [](engine::Node* row, const char* part, const std::string& words) {
        if (engine::Node* n = row->FindChild(part))
            if (auto* t = n->GetComponent<engine::Text>()) t->text = words;
    };
    // Indexed by colour value. The first entry is darker than its counterpart in Celebrate, the
    // other three are the same.
    static constexpr unsigned ink[] = {0xC79100, 0x1E88E5, 0xE53935, 0x43A047};
    for (size_t i = 0; i < 4; ++i) {
        engine::Node* row = table->FindChild("Row" + std::to_string(i + 1));
        if (!row) continue;
        // With two results, Row3 and Row4 are hidden; the check below then keeps their indexes
        // away from result.rows.
        row->SetActive(i < result.rows.size());
        if (i >= result.rows.size()) continue;
        // A place below zero means none was given and shows as a dash.
        const match::MatchResult::Row& r = result.rows[i];
        set(row, "Place", r.place >= 0 ? match::MatchResult::PlaceName(r.place) : "-");
        set(row, "Name", r.name);
        if (engine::Node* n = row->FindChild("Name"))
            if (auto* t = n->GetComponent<engine::Text>()) {
                const unsigned rgb = ink[static_cast<size_t>(r.color) % 4];
                // Splits 0xRRGGBB into parts from 0 to 1: 0x1E88E5 gives 30/255, 136/255 and
                // 229/255, about 0.12, 0.53 and 0.90.
                t->color = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
            }
        set(row, "Captures", std::to_string(r.tally.captures));
        set(row, "Sixes", std::to_string(r.tally.sixes));
        set(row, "Home", std::to_string(r.tally.home));
        set(row, "Hints", std::to_string(r.hints));
    }
    set(table, "Length", result.LengthLine());
}

// A short celebration: confetti in the winner's colour and gold bursts out of the banner and fades.
void SettlementPop::Celebrate(engine::Node* banner) {
    constexpr int Pieces = 28;
    constexpr float Time = 1.1f, Pi = 3.14159265f;
    static constexpr unsigned main[] = {0xF9C21A, 0x1E88E5, 0xE53935, 0x43A047};
    const unsigned winner = main[static_cast<size_t>(match::GameData::Instance()->winColor) % 4];
    // The pieces become the banner's siblings, so its local position can serve directly as their
    // starting point.
    engine::Node* parent = banner->Parent();
    if (!parent) return;
    for (int i = 0; i < Pieces; ++i) {
        engine::Node* bit = parent->AddChild("Confetti");
        bit->AddComponent<engine::LayoutRect>()->size = {i % 3 == 0 ? 18.0f : 14.0f, i % 3 == 0 ? 18.0f : 24.0f};
        auto* image = bit->AddComponent<engine::Image>();
        // Even pieces take the winner's colour and odd ones gold; separately, every third piece is
        // a circle and the rest are upright strips.
        const unsigned rgb = i % 2 == 0 ? winner : 0xFFC107;
        image->color = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
        image->shape = i % 3 == 0 ? engine::Shape::Circle : engine::Shape::RoundRect;
        image->radius = 4;
        // Pieces fly across the pop-up and must not take taps meant for its buttons.
        image->raycastTarget = false;
        auto* fade = bit->AddComponent<engine::GroupOpacity>();
        const engine::Vec3 from = banner->LocalPosition();
        bit->SetLocalPosition(from);
        // A scattered but repeatable tilt: piece 1 starts at 37, piece 5 at 185 % 180 = 5. The
        // turn below ends 240 past that start.
        bit->SetLocalRotation(static_cast<float>(i * 37 % 180));
        // Spread evenly round the banner, wider sideways, each a little farther than the last.
        const float angle = 2 * Pi * static_cast<float>(i) / Pieces;
        // The reach runs 260, 350, 440, 530 and then starts over. Piece 0, at angle 0, travels 260
        // * 1.6 = 416 sideways and not at all up or down.
        const float reach = 260.0f + 90.0f * static_cast<float>(i % 4);
        engine::MoveLocal(bit, {from.x + reach * 1.6f * std::cos(angle), from.y + reach * std::sin(angle), 0}, Time)
            ->SetEase(engine::Ease::OutCubic);
        engine::RotateZ(bit, static_cast<float>(i * 37 % 180 + 240), Time);
        engine::Fade(fade, 0, Time)->SetEase(engine::Ease::InSine);
    }
}

// Unlike the way home, this closes the pop-up itself, after the new match has been announced.
void SettlementPop::OnAgainClick() {
    core::EventCenter::Dispatch(core::events::AgainGame, {});
    PlayClose();
}

}  // namespace screens
