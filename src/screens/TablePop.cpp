/*
 * Edits a working copy of the current table and publishes each change. A tap or typed name reaches
 * an editing method, which finds the seat through SeatAt, changes table_ and calls Keep; Keep
 * mends the table, stores it as the current one, redraws and announces it. Rows remember their
 * seat by colour in rows_, so code that changes colours or the number of seats must bring rows_ up
 * to date before the next lookup.
 */
#include "screens/TablePop.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/services/EventCenter.hpp"
#include "core/services/EventNames.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/scene/SceneHost.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/RuleSwitches.hpp"
#include "ui/Avatars.hpp"
#include "ui/UIManager.hpp"

namespace screens {
namespace {

using match::ColorEnum;
using match::SeatPlayer;

// Splits 0xRRGGBB into parts from 0 to 1 with full opacity: 0xFFE082 gives 1.0, about 0.88 and
// about 0.51.
constexpr engine::Color Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// The seats' main colours.
constexpr std::array<engine::Color, 4> SeatColors{Rgb(0xF9C21A), Rgb(0x1E88E5), Rgb(0xE53935), Rgb(0x43A047)};
constexpr engine::Color Chosen = Rgb(0xFFE082);
constexpr engine::Color Unchosen = Rgb(0xE3EAEE);
constexpr engine::Color Ink = Rgb(0x263238);
constexpr engine::Color Muted = Rgb(0x90A4AE);

// A missing node or text part is passed over, and without a colour the text keeps the one it has.
void SetText(engine::Node* node, const std::string& text, std::optional<engine::Color> color = std::nullopt) {
    engine::Text* t = node ? node->GetComponent<engine::Text>() : nullptr;
    if (!t) return;
    t->text = text;
    if (color) t->color = *color;
}

void SetImageColor(engine::Node* node, engine::Color color) {
    if (engine::Image* img = node ? node->GetComponent<engine::Image>() : nullptr) img->color = color;
}

// Passing null through lets lookups be nested, as in ChildOf(ChildOf(row, "WhoBtn"), "Label"),
// with no check between them.
engine::Node* ChildOf(engine::Node* row, const char* name) {
    return row ? row->FindChild(name) : nullptr;
}

}  // namespace

void TablePop::OnCreate() {
    ui::BaseView::OnCreate();
    table_ = match::CurrentTable::Get();
    ResetRows();
    // The last computer in seat order sets the level for seats added later; with no computer
    // seated it stays Normal.
    for (const match::Seat& seat : table_.seats)
        if (seat.player == SeatPlayer::Computer) lastLevel_ = seat.level;
    BindButton(
        closeBtn.Get(), [this] { PlayClose(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    BindButton(
        startBtn.Get(), [this] { OnStartClick(); }, ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    // Button k stands for MinSeats + k seats. The index is captured by value because the action
    // runs long after the loop.
    for (size_t k = 0; k < countBtns.size(); ++k)
        BindButton(
            countBtns[k].Get(), [this, k] { SetSeatCount(match::Table::MinSeats + k); }, ui::BtnTransition::SCALE,
            ui::UIButtonEvent::CLICK);
    for (size_t i = 0; i < seatRows.size(); ++i) {
        engine::Node* row = seatRows[i].Get();
        // Binds one named button of this row. Capturing by reference is fine here since bind is
        // called within the same pass; the actions it hands on hold their own copy of i.
        auto bind = [&](const char* name, std::function<void()> action) {
            if (engine::Node* b = ChildOf(row, name))
                BindButton(b, std::move(action), ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
        };
        bind("ColorBtn", [this, i] { CycleColor(i); });
        bind("WhoBtn", [this, i] { TogglePlayer(i); });
        bind("LevelBtn", [this, i] { CycleLevel(i); });
        bind("AvatarBtn", [this, i] { CycleAvatar(i); });
        // The name is typed, not tapped through, so this child gets a text field and reports to
        // SetName when typing is done.
        if (engine::Node* name = ChildOf(row, "NameBtn")) {
            auto* field = name->AddComponent<ui::TextField>();
            field->maxChars = match::Table::MaxNameLength;
            field->onDone = [this, i](const std::string& typed) { SetName(i, typed); };
        }
    }
    for (size_t r = 0; r < ruleRows.size(); ++r)
        if (engine::Node* row = ruleRows[r].Get())
            BindButton(
                row, [this, r] { ToggleRule(r); }, ui::BtnTransition::NONE, ui::UIButtonEvent::CLICK);
    // Refresh and not Keep: opening the pop-up changes nothing, so nothing is stored or announced.
    Refresh();
    FitUpright();
}

void TablePop::OnCanvasChanged() {
    ui::BaseView::OnCanvasChanged();
    FitUpright();
}

void TablePop::FitUpright() {
    const engine::SceneHost* host = GetNode()->Host();
    // Without a host the canvas is taken as 1920 by 1080, which is not upright. A square canvas
    // does not count as upright either.
    const engine::Vec2 canvas = host ? host->CanvasSize() : engine::Vec2{1920, 1080};
    const bool upright = canvas.y > canvas.x;
    for (const auto& row : seatRows)
        for (const char* button : {"ColorBtn", "AvatarBtn"})
            if (engine::Node* label = ChildOf(ChildOf(row.Get(), button), "Label")) label->SetActive(!upright);
    engine::Node* panel = Main.Get();
    const auto* rect = panel ? panel->GetComponent<engine::LayoutRect>() : nullptr;
    if (!upright || !rect) return;
    // The whole column on the screen below the top bar, with a margin; below its own size only where the screen is
    // shorter.
    const float height = rect->Size().y, room = canvas.y - UprightBand - 20;
    // On a canvas 1920 high, room is 1920 - 140 - 20 = 1760: a panel 2000 high is scaled to 0.88,
    // one 1600 high stays at 1.
    const float k = height > room ? room / height : 1.0f;
    panel->SetLocalScale({k, k, 1});
}

// Null when the row is out of range, has no "NameBtn" or has no field on it.
ui::TextField* TablePop::NameField(size_t row) const {
    engine::Node* name = row < seatRows.size() ? ChildOf(seatRows[row].Get(), "NameBtn") : nullptr;
    return name ? name->GetComponent<ui::TextField>() : nullptr;
}

void TablePop::ResetRows() {
    rows_.clear();
    for (const match::Seat& seat : table_.seats) rows_.push_back(seat.color);
}

// Finds the seat by the row's remembered colour. When that fails it returns the row number itself,
// which may lie past the last seat, so callers compare the result with the number of seats before
// using it.
size_t TablePop::SeatAt(size_t row) const {
    if (row < rows_.size())
        if (const auto seat = table_.SeatOf(rows_[row])) return *seat;
    return row;
}

void TablePop::SetSeatCount(size_t count) {
    count = std::clamp(count, match::Table::MinSeats, match::Table::MaxSeats);
    // Tapping the present count leaves the rows in their order and announces nothing.
    if (count == table_.seats.size()) return;
    table_ = table_.WithSeatCount(count, lastLevel_);
    ResetRows();
    Keep();
}

void TablePop::CycleColor(size_t row) {
    const size_t seat = SeatAt(row);
    if (seat >= table_.seats.size()) return;
    // The seats are noted before any colour changes, because SeatAt searches by colour and would
    // afterwards find the wrong seat or none.
    std::vector<size_t> seatOfRow;
    for (size_t r = 0; r < rows_.size(); ++r) seatOfRow.push_back(SeatAt(r));
    if (table_.seats.size() == 2) {
        // Two seats always sit opposite: both move on to the other pair.
        for (auto& s : table_.seats) s.color = static_cast<ColorEnum>((static_cast<int>(s.color) + 1) % 4);
    } else {
        // Takes the next free colour, going round: with 0, 1 and 2 seated, the seat of colour 0
        // passes over 1 and 2 and gets 3. With four different colours seated, the three steps find
        // nothing and the trade below applies.
        auto& s = table_.seats[seat];
        for (int step = 1; step < 4; ++step) {
            const auto c = static_cast<ColorEnum>((static_cast<int>(s.color) + step) % 4);
            if (!table_.SeatOf(c)) {
                s.color = c;
                break;
            }
        }
        // A full table has no free colour: the seat trades with the next one.
        if (table_.seats.size() == match::Table::MaxSeats) {
            // The remainder makes the last seat trade with the first.
            auto& other = table_.seats[(seat + 1) % table_.seats.size()];
            std::swap(s.color, other.color);
        }
    }
    // Each row follows its seat to the seat's new colour.
    for (size_t r = 0; r < rows_.size(); ++r)
        if (seatOfRow[r] < table_.seats.size()) rows_[r] = table_.seats[seatOfRow[r]].color;
    Keep();
}

void TablePop::TogglePlayer(size_t row) {
    const size_t seat = SeatAt(row);
    if (seat >= table_.seats.size()) return;
    auto& s = table_.seats[seat];
    s.player = s.player == SeatPlayer::Person ? SeatPlayer::Computer : SeatPlayer::Person;
    Keep();
}

void TablePop::CycleLevel(size_t row) {
    const size_t seat = SeatAt(row);
    // A person has no level to change.
    if (seat >= table_.seats.size() || table_.seats[seat].player != SeatPlayer::Computer) return;
    auto& s = table_.seats[seat];
    s.level = static_cast<match::Level>((static_cast<int>(s.level) + 1) % match::LevelCount);
    // Remembered so that a seat added later starts at this level.
    lastLevel_ = s.level;
    Keep();
}

void TablePop::CycleAvatar(size_t row) {
    const size_t seat = SeatAt(row);
    if (seat >= table_.seats.size() || table_.seats[seat].player != SeatPlayer::Person) return;
    // Steps on from AvatarOf, the face Refresh shows, so a tap moves to the one after what the
    // player sees.
    table_.seats[seat].avatar = ui::Avatars::Next(table_.AvatarOf(seat));
    Keep();
}

void TablePop::SetName(size_t row, const std::string& name) {
    const size_t seat = SeatAt(row);
    if (seat >= table_.seats.size() || table_.seats[seat].player != SeatPlayer::Person) return;
    const std::string cut = match::Table::CutName(name);
    // Compared after cutting, so a longer text that cuts down to the stored name is no change: the
    // row is redrawn, but the table is neither stored nor announced.
    if (cut == table_.seats[seat].name) {
        Refresh();
        return;
    }
    table_.seats[seat].name = cut;
    Keep();
}

void TablePop::ToggleRule(size_t rule) {
    const auto rules = match::RuleSwitches();
    // The same numbering as the rows in Refresh: with three rules, 0 to 2 are rules, 3 is undo, 4
    // is hints, and from 5 on nothing happens.
    if (rule > rules.size() + 1) return;
    if (rule == rules.size())
        table_.allowUndo = !table_.allowUndo;  // the row after the rules
    else if (rule == rules.size() + 1)
        table_.hints = !table_.hints;  // and the one after it
    else
        table_.rules = table_.rules.With(rules[rule].option, !table_.rules.Has(rules[rule].option));
    Keep();
}

void TablePop::OnStartClick() {
    // Stores the table as shown even when nothing was changed here, before the game view is
    // entered.
    Keep();
    if (ui::UIManager::inst) ui::UIManager::inst->EnterView("GameView", {});
}

// Every edit that changes the table ends here. The order matters: mending comes before storing,
// and storing before the announcement, so a listener that reads the current table finds the new
// one.
void TablePop::Keep() {
    table_.Mend();
    // Checked after Mend, which may alter the table. If the number of rows differs or a remembered
    // colour is no longer seated, the rows go back to seat order.
    bool rowsHold = rows_.size() == table_.seats.size();
    for (ColorEnum c : rows_) rowsHold = rowsHold && table_.SeatOf(c);
    if (!rowsHold) ResetRows();
    match::CurrentTable::Choose(table_);
    Refresh();
    core::EventCenter::Dispatch(core::events::TableChanged, {});
}

// Redraws everything from table_ and changes nothing in it, so it can be called at any time after
// the rows are set.
void TablePop::Refresh() {
    const size_t count = table_.seats.size();
    for (size_t k = 0; k < countBtns.size(); ++k)
        SetImageColor(ChildOf(countBtns[k].Get(), "Face"), match::Table::MinSeats + k == count ? Chosen : Unchosen);
    for (size_t i = 0; i < seatRows.size(); ++i) {
        engine::Node* row = seatRows[i].Get();
        if (!row) continue;
        row->SetActive(i < count);
        if (i >= count) continue;
        const size_t seat = SeatAt(i);
        if (seat >= count) continue;
        const match::Seat& s = table_.seats[seat];
        const bool computer = s.player == SeatPlayer::Computer;
        engine::Node* colorBtn = ChildOf(row, "ColorBtn");
        SetImageColor(ChildOf(colorBtn, "Chip"), SeatColors[static_cast<size_t>(s.color)]);
        SetText(ChildOf(colorBtn, "Label"), std::string(match::ColorName(s.color)));
        SetText(ChildOf(ChildOf(row, "WhoBtn"), "Label"), computer ? "Computer" : "Person");
        if (engine::Node* level = ChildOf(row, "LevelBtn")) {
            // The level and avatar buttons take turns: a computer shows its level, a person an
            // avatar.
            level->SetActive(computer);
            SetText(ChildOf(level, "Label"), std::string(match::LevelName(s.level)));
        }
        if (engine::Node* avatar = ChildOf(row, "AvatarBtn")) {
            avatar->SetActive(!computer);
            const int shown = table_.AvatarOf(seat);
            if (!computer) ui::Avatars::Show(ChildOf(avatar, "Slot"), shown);
            SetText(ChildOf(avatar, "Label"), std::string(ui::Avatars::Name(shown)));
        }
        // A computer's name is its seat's, not the player's to choose; a person's field falls back to the colour.
        engine::Node* nameBtn = ChildOf(row, "NameBtn");
        if (ui::TextField* field = nameBtn ? nameBtn->GetComponent<ui::TextField>() : nullptr) {
            // A seat can turn into a computer while its name is being typed. Should finishing
            // report the text, SetName drops it, since the seat is no longer a person's.
            if (computer && field->Editing()) field->Finish();
            field->editable = !computer;
            field->SetFallback(computer ? table_.SeatName(seat) : std::string(match::ColorName(s.color)));
            // A field in use is left alone, or a redraw would overwrite half-typed text. A
            // computer's value is empty, so its fallback, the seat's name, stands there.
            if (!field->Editing()) field->SetValue(computer ? std::string() : s.name);
        }
        if (engine::Text* label = ChildOf(nameBtn, "Label") ? ChildOf(nameBtn, "Label")->GetComponent<engine::Text>()
                                                             : nullptr)
            label->color = computer ? Muted : Ink;
    }
    const auto rules = match::RuleSwitches();
    for (size_t r = 0; r < ruleRows.size(); ++r) {
        engine::Node* row = ruleRows[r].Get();
        if (!row) continue;
        // The two switches after the rules have no entry in the list, so they are told apart by
        // position and tested first below; rules[r] is read just for real rules.
        const bool undoRow = r == rules.size(), hintsRow = r == rules.size() + 1;
        row->SetActive(r <= rules.size() + 1);
        if (r > rules.size() + 1) continue;
        SetText(ChildOf(row, "Title"), undoRow ? UndoTitle : hintsRow ? HintsTitle : rules[r].title);
        SetText(ChildOf(row, "Explain"), undoRow ? UndoExplain : hintsRow ? HintsExplain : rules[r].explain);
        const bool on = undoRow ? table_.allowUndo : hintsRow ? table_.hints : table_.rules.Has(rules[r].option);
        if (engine::Node* sw = ChildOf(row, "Switch")) {
            if (engine::Node* onLook = sw->Child(0)) onLook->SetActive(on);
            if (engine::Node* offLook = sw->Child(1)) offLook->SetActive(!on);
        }
    }
    if (engine::Text* t = summary.Get()) t->text = table_.Summary();
}

}  // namespace screens
