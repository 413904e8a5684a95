#pragma once

#include <vector>

#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/setup/Table.hpp"
#include "ui/BaseView.hpp"
#include "ui/TextField.hpp"

namespace screens {

// The table setup: how many seats, who plays each (a person or the computer at a level), a person's typed name
// and avatar, the rule switches, and Start. Every change is kept at once as the table of the next match and
// announced as "TableChanged". A person's name is typed into the seat's name field (nothing typed: the seat's
// colour); a tap on the avatar shows the next one. A row keeps its seat while the pop-up is open: a colour tap
// moves the seat to another colour, never another row, and a seat added is a computer at the level chosen last.
class TablePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> startBtn;
    std::vector<engine::Ref<engine::Node>> countBtns;  // 2, 3 and 4 seats
    // One per seat: children "ColorBtn" (with "Chip" and "Label"), "WhoBtn", "LevelBtn", "AvatarBtn" (with "Slot"
    // and "Label"), "NameBtn" (a text field).
    std::vector<engine::Ref<engine::Node>> seatRows;
    // One per rule switch, the whole row a tap target: children "Title", "Explain" and "Switch" (child 0 its on
    // look, child 1 its off look).
    std::vector<engine::Ref<engine::Node>> ruleRows;
    engine::Ref<engine::Text> summary;

    // Each takes the row tapped.
    void SetSeatCount(size_t count);
    void CycleColor(size_t row);
    void TogglePlayer(size_t row);
    void CycleLevel(size_t row);
    void CycleAvatar(size_t row);
    // A person's name as typed (empty: the seat's default); a computer's seat takes none.
    void SetName(size_t row, const std::string& name);
    ui::TextField* NameField(size_t row) const;
    // One of the rule switches, or after them the undo switch and the hints switch.
    void ToggleRule(size_t rule);
    static constexpr const char* UndoTitle = "Allow undo";
    static constexpr const char* UndoExplain = "A person's move can be taken back";
    static constexpr const char* HintsTitle = "Hints";
    static constexpr const char* HintsExplain = "HINT shows the expert's move and why";
    void OnStartClick();

    const match::Table& Shown() const { return table_; }
    // The index in Shown().seats of the seat on `row`.
    size_t SeatAt(size_t row) const;

    void OnCanvasChanged() override;
    static constexpr float UprightBand = 140;  // the top bar's height upright: the panel stands below it

protected:
    void OnCreate() override;

private:
    void Keep();
    void Refresh();
    // Rows in turn order again, as a new count lays them out.
    void ResetRows();
    // Upright: the colour and avatar buttons show their chip and face alone, and the panel is drawn smaller on a
    // screen too short for it.
    void FitUpright();

    match::Table table_;
    std::vector<match::ColorEnum> rows_;  // the colour of each row's seat
    match::Level lastLevel_ = match::Level::Normal;
};

}  // namespace screens
