#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/utils/Random.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "match/GameManager.hpp"
#include "match/MatchFeel.hpp"
#include "match/MatchTable.hpp"
#include "match/Piece.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/TableOption.hpp"
#include "ui/Avatars.hpp"

// The seat panels and the yard glow on the real board, on the virtual clock.

using match::ColorEnum;
using match::CurrentTable;
using matchtest::MatchTable;

namespace {

struct SeatPanelsTest : ::testing::Test {
    void TearDown() override {
        CurrentTable::Reset();
        core::Random::Unfix();
    }
    // Enters the board with `text` seated.
    match::GameManager* Enter(MatchTable& t, const char* text) {
        auto parsed = match::TableOption::Parse(text);
        EXPECT_TRUE(parsed.table) << parsed.error;
        CurrentTable::SetForRun(parsed.table.value_or(match::Table::Seed()));
        core::Random::FixSeed(11);
        t.EnterGame();
        return t.Manager();
    }
};

struct CanvasBox {
    float left, bottom, right, top;
};

CanvasBox BoxOf(const engine::Node* node) {
    const engine::Vec2 low = engine::LayoutRect::LowerLeftOf(node), size = engine::LayoutRect::SizeOf(node);
    const engine::Vec3 a = node->LocalToWorld({low.x, low.y, 0});
    const engine::Vec3 b = node->LocalToWorld({low.x + size.x, low.y + size.y, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The mean of the seat's yard spots: the middle of its yard.
engine::Vec3 YardMiddle(MatchTable& t, ColorEnum color) {
    engine::Vec3 sum{};
    for (int i = 0; i < 4; ++i) sum = sum + t.PieceOf(color, i)->GetNode()->WorldPosition();
    return sum * 0.25f;
}

// Only the seats at the table have a glow, each on its own yard, and it is on the seat to roll alone,
// moving with the turn: through every seat and back to the first.
TEST_F(SeatPanelsTest, TheYardOfTheSeatToRollGlowsAndTheGlowMovesWithTheTurn) {
    for (const char* text : {"yellow=person,red=person", "yellow=person,blue=person,green=person",
                             "yellow=person,blue=person,red=person,green=person"}) {
        SCOPED_TRACE(text);
        MatchTable t;
        match::GameManager* m = Enter(t, text);
        ASSERT_NE(m, nullptr);
        const match::SeatPanels& panels = m->Feel()->Panels();
        const match::Table& table = m->GetTable();
        ASSERT_EQ(panels.Count(), table.seats.size());
        engine::Node* layer = m->GetNode()->FindChild(match::SeatPanels::GlowsName);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->ChildCount(), table.seats.size()) << "an empty corner has no glow";
        for (size_t s = 0; s < table.seats.size(); ++s) {
            engine::Node* glow = panels.YardGlow(s);
            ASSERT_NE(glow, nullptr) << s;
            const engine::Vec3 off = glow->WorldPosition() - YardMiddle(t, table.seats[s].color);
            EXPECT_LT(off.SqrLength(), 1.0f) << "the glow of seat " << s << " is not on its yard";
        }
        for (size_t turn = 0; turn <= table.seats.size(); ++turn) {
            ASSERT_TRUE(t.RunUntil([&] { return t.WaitingForRoll(); }, 5));
            const size_t toRoll = static_cast<size_t>(m->CurrPlayerIndex());
            for (size_t s = 0; s < table.seats.size(); ++s) {
                EXPECT_EQ(panels.YardGlows(s), s == toRoll) << "turn " << turn << ", seat " << s;
                EXPECT_EQ(panels.IsLit(s), s == toRoll) << "turn " << turn << ", seat " << s;
            }
            ASSERT_NO_FATAL_FAILURE(t.Roll(0));  // a 1 with every piece at home: the turn passes
        }
    }
}

// At 1280 by 720 the whole canvas shows: every panel lies on it below the top bar, clear of the board and its
// die pads, and no text in it is drawn smaller than 28 canvas units.
TEST_F(SeatPanelsTest, PanelsFitBesideTheBoardAndTheirTextIsReadable) {
    constexpr float HalfWidth = 960, HalfHeight = 540, TopBar = 110, Smallest = 28;
    MatchTable t;
    match::GameManager* m = Enter(t, "yellow=normal,blue=normal,red=easy,green=hard");
    ASSERT_NE(m, nullptr);
    const match::SeatPanels& panels = m->Feel()->Panels();
    ASSERT_EQ(panels.Count(), 4u);
    engine::Node* drawn = m->GetNode()->FindChild("Static");
    engine::Node* border = drawn ? drawn->FindChild("Border") : nullptr;
    ASSERT_NE(border, nullptr);
    std::vector<CanvasBox> clear = {BoxOf(border)};
    for (size_t k = 0; k < m->dicePos->ChildCount(); ++k) clear.push_back(BoxOf(m->dicePos->Child(k)));
    ASSERT_EQ(clear.size(), 5u);
    for (size_t s = 0; s < panels.Count(); ++s) {
        SCOPED_TRACE("seat " + std::to_string(s));
        const CanvasBox p = BoxOf(panels.Panel(s));
        EXPECT_GE(p.left, -HalfWidth);
        EXPECT_LE(p.right, HalfWidth);
        EXPECT_GE(p.bottom, -HalfHeight);
        EXPECT_LE(p.top, HalfHeight - TopBar);
        for (const CanvasBox& c : clear)
            EXPECT_TRUE(p.right <= c.left || p.left >= c.right || p.top <= c.bottom || p.bottom >= c.top)
                << "the panel overlaps the board or a die pad";
        for (const char* line : {"Name", "Role", "Home"}) {
            engine::Node* n = panels.Panel(s)->FindChild(line);
            ASSERT_NE(n, nullptr) << line;
            const float drawn = n->GetComponent<engine::Text>()->fontSize * (BoxOf(n).top - BoxOf(n).bottom) /
                                engine::LayoutRect::SizeOf(n).y;
            EXPECT_GE(drawn, Smallest - 0.01f) << line;
            // Its box holds a line of that size and stays inside the panel.
            const CanvasBox b = BoxOf(n);
            EXPECT_GE(b.top - b.bottom, drawn) << line;
            EXPECT_TRUE(b.left >= p.left && b.right <= p.right && b.bottom >= p.bottom && b.top <= p.top) << line;
        }
    }
}

// The colour-blind mark never touches a text of its panel: not the longest name a person can have, not a
// computer's name by colour and level. A text's extent is judged at 0.6 em a character, left-aligned.
TEST_F(SeatPanelsTest, TheColourBlindMarkStaysClearOfEveryText) {
    MatchTable t;
    auto parsed = match::TableOption::Parse("yellow=person,blue=normal,red=hard,green=easy");
    ASSERT_TRUE(parsed.table) << parsed.error;
    parsed.table->seats[0].name = std::string(match::Table::MaxNameLength, 'M');
    CurrentTable::SetForRun(*parsed.table);
    core::Random::FixSeed(11);
    ASSERT_TRUE(t.EnterGame());
    match::GameManager* m = t.Manager();
    ASSERT_NE(m, nullptr);
    const match::SeatPanels& panels = m->Feel()->Panels();
    for (size_t s = 0; s < panels.Count(); ++s) {
        engine::Node* panel = panels.Panel(s);
        engine::Node* mark = panel->FindChild("MarkSpot");
        ASSERT_NE(mark, nullptr);
        const CanvasBox k = BoxOf(mark->FindChild("Mark"));
        for (const char* line : {"Name", "Role", "Home"}) {
            engine::Node* n = panel->FindChild(line);
            const engine::Text* text = n->GetComponent<engine::Text>();
            const CanvasBox b = BoxOf(n);
            const float scale = (b.top - b.bottom) / engine::LayoutRect::SizeOf(n).y;
            size_t chars = 0;
            for (unsigned char c : text->text.Get()) chars += (c & 0xC0) != 0x80;
            const float right = b.left + 0.6f * text->fontSize * scale * static_cast<float>(chars);
            const bool apart = right + 4 <= k.left || b.top <= k.bottom || b.bottom >= k.top;
            EXPECT_TRUE(apart) << "seat " << s << ": \"" << text->text.Get() << "\" runs into the mark";
        }
    }
}

// In a quick match the two pieces that begin at the finish rest there and are not counted as brought home.
TEST_F(SeatPanelsTest, AQuickMatchCountsTwoPiecesEach) {
    MatchTable t;
    auto parsed = match::TableOption::Parse("yellow=person,red=person");
    ASSERT_TRUE(parsed.table) << parsed.error;
    parsed.table->rules = parsed.table->rules.With(match::model::RuleOption::QuickMatch);
    CurrentTable::SetForRun(*parsed.table);
    core::Random::FixSeed(11);
    ASSERT_TRUE(t.EnterGame());
    match::GameManager* m = t.Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Feel()->Panels().HomeText(0), "Home 0 of 2");
    for (int i = 2; i < 4; ++i) EXPECT_EQ(matchtest::StepOf(t.PieceOf(ColorEnum::Yellow, i)), 57);
}

}  // namespace

namespace {

// A person's panel shows the avatar chosen at the table, inside the panel, clear of the role line's word and of the
// colour-blind mark; a computer's shows none.
TEST_F(SeatPanelsTest, APersonsPanelShowsTheirAvatarAComputersNone) {
    MatchTable t;
    auto parsed = match::TableOption::Parse("yellow=person,blue=hard,red=person,green=easy");
    ASSERT_TRUE(parsed.table) << parsed.error;
    parsed.table->seats[0].avatar = 6;
    CurrentTable::SetForRun(*parsed.table);
    core::Random::FixSeed(11);
    ASSERT_TRUE(t.EnterGame());
    const match::SeatPanels& panels = t.Manager()->Feel()->Panels();
    const int expected[] = {6, -1, static_cast<int>(ColorEnum::Red), -1};
    for (size_t s = 0; s < panels.Count(); ++s) {
        SCOPED_TRACE("seat " + std::to_string(s));
        engine::Node* panel = panels.Panel(s);
        engine::Node* slot = panel->FindChild("AvatarSlot");
        if (expected[s] < 0) {
            EXPECT_EQ(slot, nullptr);
            continue;
        }
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(ui::Avatars::Shown(slot), expected[s]);
        const CanvasBox a = BoxOf(slot), p = BoxOf(panel), mark = BoxOf(panel->FindChild("MarkSpot")->FindChild("Mark"));
        EXPECT_TRUE(a.left >= p.left && a.right <= p.right && a.bottom >= p.bottom && a.top <= p.top);
        EXPECT_TRUE(a.bottom >= mark.top || a.right <= mark.left) << "the avatar runs into the mark";
        // "Player", left-aligned at 0.6 em a character, ends before the avatar.
        engine::Node* role = panel->FindChild("Role");
        const CanvasBox r = BoxOf(role);
        const float scale = (r.top - r.bottom) / engine::LayoutRect::SizeOf(role).y;
        const auto* text = role->GetComponent<engine::Text>();
        EXPECT_LE(r.left + 0.6f * text->fontSize * scale * static_cast<float>(text->text.Get().size()), a.left);
    }
}

}  // namespace
