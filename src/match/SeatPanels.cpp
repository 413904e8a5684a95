#include "match/SeatPanels.hpp"

#include <algorithm>

#include "engine/parts/GroupOpacity.hpp"
#include "engine/parts/StaticCache.hpp"
#include "engine/scene/SceneHost.hpp"
#include "match/FeelNodes.hpp"
#include "ui/Avatars.hpp"

namespace match {
namespace {

// Board units. On an upright screen the panels sit above and below the board, beside dice drawn closer in, with
// larger texts.
struct PanelShape {
    float width, gap;          // gap: from the die's corner outwards to the panel's centre
    float nameSize, lineSize;  // on the canvas
};
constexpr PanelShape Wide{226, 165, SeatPanels::NameSize, SeatPanels::LineSize};
constexpr PanelShape Tall{226, 160, SeatPanels::PortraitNameSize, SeatPanels::PortraitLineSize};
constexpr float Height = 120;
// The colour-blind mark sits at the end of the short home line, clear of the name and the role, whatever their
// length.
constexpr float MarkSide = 22;
constexpr float AvatarSide = 34;
// A generous average advance of DejaVu Sans Bold, in ems: a name sized by it never runs past its line.
constexpr float BoldAdvance = 0.68f;
// The glow runs in from the yard's edge over its coloured band: frames of faint light, each wider than the
// last, all from the edge, so the light fades inwards without seams between bands.
constexpr float GlowStep = 5.25f;
constexpr int GlowFrames = 4;
constexpr float GlowAlpha = 0.24f;  // of each frame

size_t Characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The name's size: the panel's own, smaller for a name too long for its line, never below the other lines'.
float NameFont(const std::string& name, float font, float smallest, float lineWidth) {
    const float wide = static_cast<float>(Characters(name)) * BoldAdvance * font;
    return wide > lineWidth ? std::max(smallest, font * lineWidth / wide) : font;
}

engine::Text* TextOf(engine::Node* panel, const char* name) {
    engine::Node* n = panel ? panel->FindChild(name) : nullptr;
    return n ? n->GetComponent<engine::Text>() : nullptr;
}

// A square frame of four strips that never overlap, so one alpha covers it evenly.
void Frame(engine::Node* parent, float side, float band, engine::Color color) {
    const float edge = side / 2 - band / 2, inner = side - 2 * band;
    FeelNodes::Shape(parent, "Top", engine::Shape::Rect, {side, band}, color, {0, edge, 0});
    FeelNodes::Shape(parent, "Bottom", engine::Shape::Rect, {side, band}, color, {0, -edge, 0});
    FeelNodes::Shape(parent, "Left", engine::Shape::Rect, {band, inner}, color, {-edge, 0, 0});
    FeelNodes::Shape(parent, "Right", engine::Shape::Rect, {band, inner}, color, {edge, 0, 0});
}

}  // namespace

void SeatPanels::Build(engine::Node* board, engine::Node* corners, const Table& table) {
    for (auto& p : panels_)
        if (engine::Node* n = p.node.Get()) engine::Node::Destroy(n, true);
    panels_.clear();
    if (!board) return;
    const engine::SceneHost* host = board->Host();
    const engine::Vec2 canvas = host ? host->CanvasSize() : engine::Vec2{1920, 1080};
    const PanelShape& shape = canvas.y > canvas.x ? Tall : Wide;
    const float width = shape.width, gap = shape.gap;
    // Texts start right of the seat's strip; the home line leaves room for the colour-blind mark.
    const float textLeft = -width / 2 + 23, lineWidth = width / 2 - 5 - textLeft, homeWidth = lineWidth - 40;
    // Sizes are chosen on the canvas; the panels live in the board's own, scaled units.
    const float scale = board->LocalScale().y > 0 ? board->LocalScale().y : 1.0f;
    const float nameFont = shape.nameSize / scale, lineFont = shape.lineSize / scale;
    for (size_t s = 0; s < table.seats.size(); ++s) {
        const Seat& seat = table.seats[s];
        engine::Node* corner = corners ? corners->Child(static_cast<size_t>(seat.color)) : nullptr;
        const engine::Vec3 at = corner ? corner->LocalPosition() : engine::Vec3{};
        engine::Node* panel = board->AddChild(std::string("Panel") + std::string(ColorName(seat.color)));
        panel->SetLocalPosition({at.x + (at.x < 0 ? -gap : gap), at.y, 0});
        panel->AddComponent<engine::LayoutRect>()->size = {width, Height};
        panel->AddComponent<engine::GroupOpacity>();
        // It changes only when the turn passes or a piece gets home: drawn once onto the backdrop, then copied.
        panel->AddComponent<engine::StaticCache>();
        auto* glow = FeelNodes::Shape(panel, "Glow", engine::Shape::RoundRect, {width + 12, Height + 12},
                                      FeelNodes::Main(seat.color, 0.9f));
        glow->radius = 18;
        FeelNodes::Shape(panel, "Back", engine::Shape::RoundRect, {width, Height}, FeelNodes::Hex(0x0B2633, 0.92f))
            ->radius = 14;
        FeelNodes::Shape(panel, "Strip", engine::Shape::RoundRect, {8, Height - 20}, FeelNodes::Main(seat.color),
                         {-width / 2 + 12, 0, 0})
            ->radius = 4;
        const std::string name = table.CallName(s);
        FeelNodes::Label(panel, "Name", name, {lineWidth, nameFont + 8}, NameFont(name, nameFont, lineFont, lineWidth),
                         FeelNodes::Hex(0xFFFFFF), {textLeft + lineWidth / 2, 34, 0}, true, engine::TextAlign::Left);
        // A computer's name already says its level.
        const std::string role = seat.player == SeatPlayer::Computer ? "Computer" : "Player";
        FeelNodes::Label(panel, "Role", role, {lineWidth, lineFont + 8}, lineFont, FeelNodes::Hex(0xCFE3EC),
                         {textLeft + lineWidth / 2, 0, 0}, false, engine::TextAlign::Left);
        FeelNodes::Label(panel, "Home", "Home 0 of 4", {homeWidth, lineFont + 8}, lineFont, FeelNodes::Hex(0xCFE3EC),
                         {textLeft + homeWidth / 2, -32, 0}, false, engine::TextAlign::Left);
        // A person's avatar at the end of the short role line, clear of the name above and the mark below.
        if (seat.player == SeatPlayer::Person) {
            engine::Node* slot = panel->AddChild("AvatarSlot");
            slot->AddComponent<engine::LayoutRect>()->size = {AvatarSide, AvatarSide};
            slot->SetLocalPosition({width / 2 - 8 - AvatarSide / 2, -1, 0});
            ui::Avatars::Show(slot, table.AvatarOf(s));
        }
        engine::Node* markSpot = panel->AddChild("MarkSpot");
        markSpot->SetLocalPosition({width / 2 - 8 - MarkSide / 2, -32, 0});
        FeelNodes::Mark(markSpot, seat.color, MarkSide, FeelNodes::Hex(0xFFFFFF));
        markSpot->SetActive(false);
        panels_.push_back({panel, panel->FindChild("Glow"), markSpot, panel->GetComponent<engine::GroupOpacity>(),
                           TextOf(panel, "Home"), 0});
    }
    BuildGlows(board, table);
}

void SeatPanels::BuildGlows(engine::Node* board, const Table& table) {
    if (engine::Node* old = glowLayer_.Get()) engine::Node::Destroy(old, true);
    glows_.clear();
    engine::Node* drawn = board->FindChild("Static");
    engine::Node* layer = board->AddChild(GlowsName);
    // Over the cached board, under everything that moves on it.
    if (drawn) layer->SetSiblingIndex(drawn->SiblingIndex() + 1);
    glowLayer_ = layer;
    for (const Seat& seat : table.seats) {
        engine::Node* yard = drawn ? drawn->FindChild(std::string("Yard") + std::string(ColorName(seat.color))) : nullptr;
        if (!yard) {
            glows_.emplace_back();
            continue;
        }
        engine::Node* glow = layer->AddChild(std::string(ColorName(seat.color)));
        glow->SetLocalPosition(drawn->LocalPosition() + yard->LocalPosition());
        // Drawn once into a texture of its own: sixteen translucent strips blended each frame cost a fifth of it.
        glow->AddComponent<engine::StaticCache>();
        // Inside the yard's dark outline.
        const float side = engine::LayoutRect::SizeOf(yard).x - 4;
        for (int k = 1; k <= GlowFrames; ++k)
            Frame(glow, side, GlowStep * static_cast<float>(k), FeelNodes::Hex(0xFFFFFF, GlowAlpha));

        glow->SetActive(false);
        glows_.push_back(glow);
    }
}

void SeatPanels::Refresh(const std::vector<int>& home, int lit, bool marks, int inPlay) {
    for (size_t s = 0; s < panels_.size(); ++s) {
        PanelParts& p = panels_[s];
        const bool on = static_cast<int>(s) == lit;
        if (engine::Node* glow = p.glow.Get()) glow->SetActive(on);
        if (engine::Node* yard = YardGlow(s)) yard->SetActive(on);
        if (auto* fade = p.fade.Get()) fade->alpha = on ? 1.0f : DimAlpha;
        if (engine::Text* t = p.home.Get();
            t && s < home.size() && (home[s] != p.homeShown || inPlay != p.inPlayShown)) {
            t->text = "Home " + std::to_string(home[s]) + " of " + std::to_string(inPlay);
            p.homeShown = home[s];
            p.inPlayShown = inPlay;
        }
        if (engine::Node* m = p.mark.Get()) m->SetActive(marks);
    }
}

engine::Node* SeatPanels::Panel(size_t seat) const {
    return seat < panels_.size() ? panels_[seat].node.Get() : nullptr;
}

engine::Node* SeatPanels::YardGlow(size_t seat) const { return seat < glows_.size() ? glows_[seat].Get() : nullptr; }

bool SeatPanels::IsLit(size_t seat) const {
    engine::Node* p = Panel(seat);
    engine::Node* glow = p ? p->FindChild("Glow") : nullptr;
    return glow && glow->ActiveSelf();
}

bool SeatPanels::YardGlows(size_t seat) const {
    engine::Node* glow = YardGlow(seat);
    return glow && glow->ActiveSelf();
}

std::string SeatPanels::HomeText(size_t seat) const {
    engine::Text* t = TextOf(Panel(seat), "Home");
    return t ? t->text : std::string();
}

}  // namespace match
