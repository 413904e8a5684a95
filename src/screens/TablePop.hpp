#pragma once

#include <vector>

#include "engine/parts/Text.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Object.hpp"
#include "match/setup/Table.hpp"
#include "ui/BaseView.hpp"

namespace screens {

// The table setup: how many seats, who plays each (a person or the computer at a level), the names, the rule
// switches, and Start. Every change is kept at once as the table of the next match and announced as
// "TableChanged". Names of people cycle through a short list on each tap (the default name first).
class TablePop : public ui::BaseView {
public:
    engine::Ref<engine::Node> closeBtn;
    engine::Ref<engine::Node> startBtn;
    std::vector<engine::Ref<engine::Node>> countBtns;  // 2, 3 and 4 seats
    // One per seat: children "ColorBtn" (with "Chip" and "Label"), "WhoBtn", "LevelBtn", "NameBtn".
    std::vector<engine::Ref<engine::Node>> seatRows;
    // One per rule switch: children "Title", "Explain" and "Switch" (child 0 its on look, child 1 its off look).
    std::vector<engine::Ref<engine::Node>> ruleRows;
    engine::Ref<engine::Text> summary;

    void SetSeatCount(size_t count);
    void CycleColor(size_t seat);
    void TogglePlayer(size_t seat);
    void CycleLevel(size_t seat);
    void CycleName(size_t seat);
    // One of the rule switches, or after them the undo switch.
    void ToggleRule(size_t rule);
    static constexpr const char* UndoTitle = "Allow undo";
    static constexpr const char* UndoExplain = "A person's move can be taken back";
    void OnStartClick();

    const match::Table& Shown() const { return table_; }
    // The names a person's name button offers after the default one.
    static const std::vector<std::string>& NameChoices();

protected:
    void OnCreate() override;

private:
    void Keep();
    void Refresh();

    match::Table table_;
};

}  // namespace screens
