#include "match/SeatPanels.hpp"

#include "engine/parts/GroupOpacity.hpp"
#include "match/FeelNodes.hpp"

namespace match {
namespace {

// Board units; the board is drawn at about 1.42, so texts of 20 and more stay above 28 on the canvas.
constexpr float Width = 210, Height = 112;
constexpr float Gap = 165;  // from the die's corner outwards to the panel's centre

engine::Text* TextOf(engine::Node* panel, const char* name) {
    engine::Node* n = panel ? panel->FindChild(name) : nullptr;
    return n ? n->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void SeatPanels::Build(engine::Node* board, engine::Node* corners, const Table& table) {
    for (auto& ref : panels_)
        if (engine::Node* n = ref.Get()) engine::Node::Destroy(n, true);
    panels_.clear();
    if (!board) return;
    for (size_t s = 0; s < table.seats.size(); ++s) {
        const Seat& seat = table.seats[s];
        engine::Node* corner = corners ? corners->Child(static_cast<size_t>(seat.color)) : nullptr;
        const engine::Vec3 at = corner ? corner->LocalPosition() : engine::Vec3{};
        engine::Node* panel = board->AddChild(std::string("Panel") + std::string(ColorName(seat.color)));
        panel->SetLocalPosition({at.x + (at.x < 0 ? -Gap : Gap), at.y, 0});
        panel->AddComponent<engine::LayoutRect>()->size = {Width, Height};
        panel->AddComponent<engine::GroupOpacity>();
        auto* glow = FeelNodes::Shape(panel, "Glow", engine::Shape::RoundRect, {Width + 12, Height + 12},
                                      FeelNodes::Main(seat.color, 0.9f));
        glow->radius = 18;
        FeelNodes::Shape(panel, "Back", engine::Shape::RoundRect, {Width, Height}, FeelNodes::Hex(0x0B2633, 0.92f))
            ->radius = 14;
        FeelNodes::Shape(panel, "Strip", engine::Shape::RoundRect, {10, Height - 20}, FeelNodes::Main(seat.color),
                         {-Width / 2 + 14, 0, 0})
            ->radius = 5;
        const std::string name = seat.name.empty() && seat.player == SeatPlayer::Person
                                     ? std::string(ColorName(seat.color))
                                     : table.SeatName(s);
        FeelNodes::Label(panel, "Name", name, {Width - 64, 34}, 22, FeelNodes::Hex(0xFFFFFF), {6, 30, 0}, true,
                         engine::TextAlign::Left);
        const std::string role = seat.player == SeatPlayer::Computer
                                     ? "Computer · " + std::string(LevelName(seat.level))
                                     : std::string("Player");
        FeelNodes::Label(panel, "Role", role, {Width - 40, 30}, 20, FeelNodes::Hex(0xCFE3EC), {10, -2, 0}, false,
                         engine::TextAlign::Left);
        FeelNodes::Label(panel, "Home", "Home 0 of 4", {Width - 40, 30}, 20, FeelNodes::Hex(0xCFE3EC), {10, -32, 0},
                         false, engine::TextAlign::Left);
        engine::Node* markSpot = panel->AddChild("MarkSpot");
        markSpot->SetLocalPosition({Width / 2 - 24, 30, 0});
        FeelNodes::Mark(markSpot, seat.color, 22, FeelNodes::Hex(0xFFFFFF));
        markSpot->SetActive(false);
        panels_.push_back(panel);
    }
}

void SeatPanels::Refresh(const std::vector<int>& home, int lit, bool marks) {
    for (size_t s = 0; s < panels_.size(); ++s) {
        engine::Node* panel = panels_[s].Get();
        if (!panel) continue;
        const bool on = static_cast<int>(s) == lit;
        if (engine::Node* glow = panel->FindChild("Glow")) glow->SetActive(on);
        if (auto* fade = panel->GetComponent<engine::GroupOpacity>()) fade->alpha = on ? 1.0f : DimAlpha;
        if (engine::Text* t = TextOf(panel, "Home"); t && s < home.size())
            t->text = "Home " + std::to_string(home[s]) + " of 4";
        if (engine::Node* m = panel->FindChild("MarkSpot")) m->SetActive(marks);
    }
}

engine::Node* SeatPanels::Panel(size_t seat) const { return seat < panels_.size() ? panels_[seat].Get() : nullptr; }

bool SeatPanels::IsLit(size_t seat) const {
    engine::Node* p = Panel(seat);
    engine::Node* glow = p ? p->FindChild("Glow") : nullptr;
    return glow && glow->ActiveSelf();
}

std::string SeatPanels::HomeText(size_t seat) const {
    engine::Text* t = TextOf(Panel(seat), "Home");
    return t ? t->text : std::string();
}

}  // namespace match
