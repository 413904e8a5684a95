/*
 * Builds the waiting room's pop-up, keeps it in step with the online room and hands over to the
 * board. OnCreate adds the nodes once under fixed names; Refresh finds them again by those names
 * and rewrites them, so a renamed node must change in both. Each update pumps messages, refreshes,
 * then looks at the phase. No room pointer is stored: handlers and updates ask OnlinePlay::Room()
 * when they run and handle null.
 */
#include "screens/online/RoomPop.hpp"

#include "engine/parts/Image.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameData.hpp"
#include "match/GameView.hpp"
#include "screens/online/OnlinePlay.hpp"
#include "screens/online/Widgets.hpp"
#include "ui/UIManager.hpp"

namespace screens {
namespace {

// Colours 0 to 2 have their own cases; 3 and any other value get the last one.
const char* DotHex(int32_t color) {
    switch (color) {
        case 0:
            return "#FFC107";
        case 1:
            return "#1E88E5";
        case 2:
            return "#E53935";
        default:
            return "#43A047";
    }
}

}  // namespace

// OnCreate adds the nodes here and Refresh searches here, so both must go through this choice of
// parent.
engine::Node* RoomPop::Panel() const {
    return Main.Get() ? Main.Get() : GetNode();
}

void RoomPop::OnCreate() {
    ui::BaseView::OnCreate();
    BindButton(
        closeBtn.Get(),
        [this] {
            OnlinePlay::Leave();
            PlayClose();
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    engine::Node* panel = Panel();
    widgets::Label(panel, "Code", "", {0, 240}, {1000, 150}, 130, true);
    widgets::Label(panel, "Link", "", {-120, 130}, {900, 48}, 30, false, "#546E7A");
    engine::Node* copy = widgets::Button(panel, CopyName, "COPY", {480, 130}, {220, 80}, 36);
    BindButton(
        copy,
        [this] {
            // The room is looked up at the click, since it may have gone after the button was
            // bound.
            if (OnlineRoom* room = OnlinePlay::Room())
                widgets::SetText(Panel()->FindChild("Status"), OnlinePlay::Share(OnlinePlay::InviteLink(room->Code()))
                                                                   ? "The link is copied: send it to your friends."
                                                                   : "Copy the link by hand: this device would not.");
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    for (size_t i = 0; i < Rows; ++i) {
        // Rows step down by 80 from 40, giving 40, -40, -120 and -200, which leaves START's centre
        // at -310 below the last. The row node gets no position of its own, so its children carry
        // y.
        const float y = 40 - static_cast<float>(i) * 80;
        engine::Node* row = panel->AddChild("Seat" + std::to_string(i + 1));
        engine::Node* dot = widgets::Label(row, "Dot", "", {-420, y}, {56, 56}, 10);
        auto* img = dot->AddComponent<engine::Image>();
        img->shape = engine::Shape::RoundRect;
        // Half of the 56 by 56 box, which turns the rounded rectangle into a circle.
        img->radius = 28;
        img->raycastTarget = false;
        widgets::Label(row, "Name", "", {-100, y}, {560, 60}, 40, true);
        widgets::Label(row, "Note", "", {330, y}, {320, 50}, 30, false, "#546E7A");
    }
    engine::Node* start = widgets::Button(panel, StartName, "START", {0, -310}, {420, 110}, 52, "#FFC107");
    BindButton(
        start,
        [] {
            if (OnlineRoom* room = OnlinePlay::Room()) room->Start();
        },
        ui::BtnTransition::SCALE, ui::UIButtonEvent::CLICK);
    widgets::Label(panel, "Status", "Connecting…", {0, -400}, {1200, 48}, 30, false, "#C62828");
    // Comes last because it fills nodes that must already exist.
    Refresh();
}

// Pump runs before Refresh so that the texts show what was just heard. The room is fetched after
// both, and entered_ lets the board be entered once only; without a UIManager the flag stays unset
// and the next update tries again.
void RoomPop::OnUpdate(float) {
    OnlinePlay::Pump();
    Refresh();
    OnlineRoom* room = OnlinePlay::Room();
    if (!entered_ && room && room->CurrentPhase() == OnlineRoom::Phase::Playing && ui::UIManager::inst) {
        entered_ = true;
        // Entering the board closes this pop-up with every other.
        ui::UIManager::inst->EnterView("GameView", {std::string(match::GameView::OnlineArg)});
    }
}

void RoomPop::Refresh() {
    engine::Node* panel = Panel();
    OnlineRoom* room = OnlinePlay::Room();
    // Without a room only the status line changes; the rest keeps what it last showed.
    if (!room) {
        widgets::SetText(panel->FindChild("Status"), "Not in a room.");
        return;
    }
    // An empty code means the join has not been answered yet, so the link is blank and COPY
    // hidden.
    const bool joined = !room->Code().empty();
    widgets::SetText(panel->FindChild("Code"), joined ? room->Code() : "······");
    widgets::SetText(panel->FindChild("Link"), joined ? OnlinePlay::InviteLink(room->Code()) : "");
    if (engine::Node* copy = panel->FindChild(CopyName)) copy->SetActive(joined);
    const auto& seats = room->Seats();
    for (size_t i = 0; i < Rows; ++i) {
        engine::Node* row = panel->FindChild("Seat" + std::to_string(i + 1));
        if (!row) continue;
        // With two seats, Seat3 and Seat4 are hidden; seats past Rows are not shown.
        row->SetActive(i < seats.size());
        if (i >= seats.size()) continue;
        const online::SeatView& s = seats[i];
        if (auto* dot = row->FindChild("Dot")->GetComponent<engine::Image>())
            dot->color = widgets::Hex(DotHex(s.color));
        const bool mine = room->MyColor() && *room->MyColor() == s.color;
        // The computer is tested first, so its level shows whether or not the seat counts as
        // taken.
        std::string name = s.player == "computer" ? "Computer · " + s.level : s.taken ? s.name : "waiting for a friend";
        // A taken seat without a name shows its colour's name instead.
        if (s.taken && name.empty()) name = std::string(match::ColorName(static_cast<match::ColorEnum>(s.color)));
        widgets::SetText(row->FindChild("Name"), mine ? name + " (you)" : name);
        widgets::SetText(row->FindChild("Note"), room->SeatNote(s.color));
    }
    if (engine::Node* start = panel->FindChild(StartName)) start->SetActive(room->Maker() && room->CanStart());
    std::string status = room->Banner();
    if (status.empty()) status = room->Error();
    // Decided before the hints below fill an empty status, so that only a banner or an error turns
    // the line red.
    const bool trouble = !status.empty();
    if (status.empty() && !joined) status = "Connecting…";
    if (status.empty() && room->CurrentPhase() == OnlineRoom::Phase::Waiting)
        status = room->Maker() ? "Tap START when your friends are in." : "Waiting for the room's maker to start.";
    engine::Node* line = panel->FindChild("Status");
    widgets::SetText(line, status);
    if (auto* t = line ? line->GetComponent<engine::Text>() : nullptr)
        t->color = widgets::Hex(trouble ? "#C62828" : "#546E7A");
}

}  // namespace screens
