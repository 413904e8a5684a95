#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/Text.hpp"
#include "engine/time/Task.hpp"
#include "match/PlayerRecords.hpp"
#include "ui/UIManager.hpp"

// The small pop-ups on a phone held upright: a 412 by 915 CSS px screen gets a canvas 1080 wide, so 14 CSS px
// of text and a 44 CSS px finger are canvas units times 1080 / 412.

namespace {

using screens_test::ScreenTest;

constexpr float PhoneCss = 412;
constexpr engine::Vec2 PhoneCanvas{1080, 2399};
constexpr float UnitsPerCss = PhoneCanvas.x / PhoneCss;
constexpr float MinTextCss = 14, MinTapCss = 44;

void Visit(engine::Node* n, const std::function<void(engine::Node*)>& fn) {
    if (!n->ActiveInHierarchy() || n->IsDestroying()) return;
    fn(n);
    for (size_t i = 0; i < n->ChildCount(); ++i) Visit(n->Child(i), fn);
}

// The length of a local vector once drawn, in canvas units.
float Drawn(const engine::Node* n, engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec3 a = n->LocalToWorld({from.x, from.y, 0}), b = n->LocalToWorld({to.x, to.y, 0});
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::string PathOf(const engine::Node* n) {
    std::string path = n->Name();
    for (const engine::Node* p = n->Parent(); p && p->Parent(); p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

bool Tappable(engine::Node* n) {
    for (const auto& c : n->Components())
        if (engine::AsPointerHandler(*c)) return true;
    return false;
}

// Every text under 14 CSS px and every tappable under 44 by 44 CSS px, one line each.
std::string TooSmall(engine::Node* pop) {
    std::ostringstream out;
    Visit(pop, [&](engine::Node* n) {
        if (auto* text = n->GetComponent<engine::Text>(); text && !text->text.Get().empty()) {
            const float css = Drawn(n, {0, 0}, {0, static_cast<float>(text->fontSize)}) / UnitsPerCss;
            if (css < MinTextCss - 0.05f) out << PathOf(n) << ": text " << css << " CSS px\n";
        }
        if (Tappable(n)) {
            const engine::Rect r = engine::Image::RectOf(n);
            const float w = Drawn(n, {r.x, r.y}, {r.x + r.w, r.y}) / UnitsPerCss;
            const float h = Drawn(n, {r.x, r.y}, {r.x, r.y + r.h}) / UnitsPerCss;
            if (w < MinTapCss - 0.05f || h < MinTapCss - 0.05f)
                out << PathOf(n) << ": tap area " << w << "x" << h << " CSS px\n";
        }
    });
    return out.str();
}

class NarrowPopsTest : public ::testing::TestWithParam<const char*> {
protected:
    ScreenTest t;
};

TEST_P(NarrowPopsTest, ReadableAndTappableUpright) {
    t.engine->SetCanvasSize(PhoneCanvas);
    t.Preload();
    t.EnterScene("Game");
    t.engine.Run(0.5);
    // Every row of the players' table in use.
    std::string records;
    for (const char* name : {"Ada", "Ben", "Cleo", "Dev", "Esme", "Femi"})
        records += std::string(records.empty() ? "{" : ", ") + "\"" + name +
                   "\": {\"matches\": 120, \"easy\": 10, \"normal\": 20, \"hard\": 30, \"expert\": 40, \"best\": 645}";
    t.engine->GetPrefs().SetString(match::PlayerRecords::PrefKey, records + "}");
    ui::UIManager& ui = *ui::UIManager::inst;
    ui.OpenUniDialogAsync(GetParam(), ui::VIEWTYPE::Pop, {});
    t.engine.Run(1);  // loaded, opened and animated in
    engine::Node* layer = ui.PopLayer.Get();
    ASSERT_GE(layer->ChildCount(), 2u);
    engine::Node* pop = layer->Child(layer->ChildCount() - 1);
    ASSERT_EQ(pop->Name(), GetParam());
    EXPECT_EQ(TooSmall(pop), "");
    // The panel stays on the screen, with a margin for the finger that reaches its close button.
    engine::Node* panel = pop->FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    const engine::Rect r = engine::Image::RectOf(panel);
    const engine::Vec3 left = panel->LocalToWorld({r.x, r.y, 0}), right = panel->LocalToWorld({r.x + r.w, r.y, 0});
    const engine::Vec3 top = panel->LocalToWorld({r.x, r.y + r.h, 0});
    // Canvas units from its centre.
    EXPECT_GE(left.x, -PhoneCanvas.x / 2) << GetParam();
    EXPECT_LE(right.x, PhoneCanvas.x / 2) << GetParam();
    EXPECT_GE(left.y, -PhoneCanvas.y / 2) << GetParam();
    EXPECT_LE(top.y, PhoneCanvas.y / 2) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Pops, NarrowPopsTest,
                         ::testing::Values("DetailsPop", "PausePop", "LeavePop", "NewMatchPop", "SettingPop", "DicePop",
                                           "StatsPop", "GetGoldPop"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
