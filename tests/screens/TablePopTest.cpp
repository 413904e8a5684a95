/*
 * Drives the table pop-up and the result banner through the game scene, and checks both what is
 * drawn and the table that results. Each test builds a HomeRun on a temporary folder, which loads
 * the assets, enters the scene and lets it settle before anything is tapped. Tests of stored
 * choices end one HomeRun and start a second on the same folder. The current table and the game
 * data are process-wide, so they have to be reset between runs for the folder alone to explain
 * what the second run shows.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ScreenTestKit.hpp"
#include "engine/base/Log.hpp"
#include "engine/data/Prefs.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/time/Task.hpp"
#include "match/GameData.hpp"
#include "match/setup/CurrentTable.hpp"
#include "match/setup/RuleSwitches.hpp"
#include "match/setup/TableOption.hpp"
#include "match/setup/TablePrefs.hpp"
#include "screens/HomeView.hpp"
#include "screens/TablePop.hpp"
#include "support/TestEngine.hpp"
#include "ui/Avatars.hpp"
#include "ui/UIButton.hpp"
#include "ui/UIManager.hpp"

namespace {

using match::ColorEnum;
using match::SeatPlayer;
using screens_test::ScreenTest;

// The home view of the game scene, on a data folder of its own that outlives the run.
struct HomeRun {
    // The folder belongs to the caller and has to outlive this object; two runs, one after the
    // other, can then share its stored preferences.
    explicit HomeRun(const testing_support::TempDir& data) : t(Options(data)) {
        t.Preload();
        t.EnterScene("Game");
        t.engine.Run(0.5);
    }
    // Static because it is called while the member `t` is still being constructed.
    static engine::EngineOptions Options(const testing_support::TempDir& data) {
        engine::EngineOptions o;
        o.dataDir = data.Path();
        return o;
    }
    // "(none)" tells a missing node or text component apart from a line that is there but empty.
    std::string Line() {
        auto* line = t.Find("TableLine");
        return line && line->GetComponent<engine::Text>() ? line->GetComponent<engine::Text>()->text.Get() : "(none)";
    }
    // Taps the table button and lets the pop-up load and open.
    screens::TablePop* Open() {
        t.Tap(t.Find("TableBtn"));
        t.engine.Run(0.5);
        // A pop-up counts as open only when the layer has at least two children, and the newest is
        // the last one. The result is also null when that last child is not a table pop-up, so
        // callers assert on it.
        engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
        return layer->ChildCount() < 2 ? nullptr
                                       : layer->Child(layer->ChildCount() - 1)->GetComponent<screens::TablePop>();
    }
    // The seat is the row's index from 0, not a colour. A button name that is not found fails
    // inside Tap, but the test itself goes on.
    void TapIn(screens::TablePop& pop, size_t seat, const char* button) {
        t.Tap(pop.seatRows[seat]->FindChild(button));
    }
    ScreenTest t;
};

TEST(TablePopTest, AFreshFolderSeatsFourPeopleAndTheHomeLineSaysSo) {
    testing_support::TempDir data;
    HomeRun run(data);
    EXPECT_EQ(run.Line(), "4 players");
    EXPECT_EQ(match::CurrentTable::Get(), match::Table::Seed());
    // Showing the default table must not write it to the preferences.
    EXPECT_FALSE(run.t.engine->GetPrefs().HasKey(match::TablePrefs::SeatsKey)) << "nothing stored until chosen";
}

TEST(TablePopTest, ChoicesAreKeptAtOnceAndReadByTheNextRun) {
    testing_support::TempDir data;
    {
        // The inner scope ends the first engine before a second one starts on the same folder.
        HomeRun run(data);
        screens::TablePop* pop = run.Open();
        ASSERT_NE(pop, nullptr);
        run.t.Tap(pop->countBtns[0].Get());  // two seats
        EXPECT_FALSE(pop->seatRows[2]->ActiveSelf());
        run.TapIn(*pop, 1, "WhoBtn");    // Red: the computer
        run.TapIn(*pop, 1, "LevelBtn");  // Normal -> Hard
        run.TapIn(*pop, 0, "NameBtn");   // typing starts
        // The blanks test the tidying of names: those at both ends go and the double one inside
        // becomes single, giving "Zoë Lu".
        run.t.engine->Typing().Insert("  Zoë  Lu ");
        run.TapIn(*pop, 1, "NameBtn");   // a tap elsewhere ends it; a computer's name is not the player's: nothing
        run.t.engine.Frames(2);
        EXPECT_FALSE(run.t.engine->Typing().Active());
        const match::Table& shown = pop->Shown();
        ASSERT_EQ(shown.seats.size(), 2u);
        EXPECT_EQ(shown.seats[1].color, ColorEnum::Red);
        EXPECT_EQ(shown.seats[1].player, SeatPlayer::Computer);
        EXPECT_EQ(shown.seats[1].level, match::Level::Hard);
        EXPECT_EQ(shown.seats[0].name, "Zoë Lu");
        EXPECT_EQ(shown.seats[1].name, "");
        EXPECT_EQ(run.Line(), "You vs 1 computer") << "the home line follows while the pop-up is open";
        run.t.Tap(pop->closeBtn.Get());
        run.t.engine.Run(0.5);
    }
    // Drops the table held in memory, so the values checked below can only have come from the
    // folder.
    match::CurrentTable::Reset();
    HomeRun again(data);
    EXPECT_EQ(again.Line(), "You vs 1 computer");
    const match::Table& t = match::CurrentTable::Get();
    ASSERT_EQ(t.seats.size(), 2u);
    EXPECT_EQ(t.seats[1].level, match::Level::Hard);
    EXPECT_EQ(t.SeatName(0), "Zoë Lu");
}

// Each case switches off one setting through its row, checks that the other stays on, then starts
// a second run on the same folder to see that the choice was stored.
TEST(TablePopTest, TheUndoAndHintsSwitchesFollowTheRulesAndAreKeptForTheNextRun) {
    struct Case {
        size_t row;  // after the rule switches
        const char* title;
        bool match::Table::*field;
    };
    // The two extra rows come straight after the rule switches. With three rules, for instance,
    // undo would be row 3 and hints row 4; the title check below catches a change of that order.
    const size_t rules = match::RuleSwitches().size();
    const Case cases[] = {{rules, screens::TablePop::UndoTitle, &match::Table::allowUndo},
                          {rules + 1, screens::TablePop::HintsTitle, &match::Table::hints}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        testing_support::TempDir data;
        {
            HomeRun run(data);
            screens::TablePop* pop = run.Open();
            ASSERT_NE(pop, nullptr);
            ASSERT_LT(c.row, pop->ruleRows.size());
            engine::Node* row = pop->ruleRows[c.row].Get();
            ASSERT_TRUE(row->ActiveSelf());
            EXPECT_EQ(row->FindChild("Title")->GetComponent<engine::Text>()->text, c.title);
            EXPECT_TRUE(match::CurrentTable::Get().*c.field) << "on unless switched off";
            run.t.Tap(row->FindChild("Switch"));
            EXPECT_FALSE(match::CurrentTable::Get().*c.field);
            // The condition lets the setting under test be off and demands that the other is still
            // on. In the undo case this line passes by its second half, and the hints line does
            // the real check.
            EXPECT_TRUE(match::CurrentTable::Get().allowUndo || c.field == &match::Table::allowUndo)
                << "one switch moves one setting";
            EXPECT_TRUE(match::CurrentTable::Get().hints || c.field == &match::Table::hints);
        }
        match::CurrentTable::Reset();
        HomeRun again(data);
        EXPECT_FALSE(match::CurrentTable::Get().*c.field);
        // Keeps the switched-off setting from reaching the next case or test through the
        // process-wide table.
        match::CurrentTable::Reset();
    }
}

TEST(TablePopTest, ColourTapsKeepEveryColourOnceAndTwoSeatsOpposite) {
    testing_support::TempDir data;
    HomeRun run(data);
    screens::TablePop* pop = run.Open();
    ASSERT_NE(pop, nullptr);
    for (size_t count : {2u, 3u, 4u}) {
        // The first button stands for two seats, hence the offset of 2.
        run.t.Tap(pop->countBtns[count - 2].Get());
        for (int tap = 0; tap < 5; ++tap) {
            // The taps go round the rows: with three seats, the five taps hit rows 0, 1, 2, 0 and
            // 1.
            run.TapIn(*pop, static_cast<size_t>(tap) % count, "ColorBtn");
            // Mending a copy leaves the pop-up's own table alone. An empty result means there was
            // nothing to put right, and the seat count shows that no seat was dropped on the way.
            match::Table copy = pop->Shown();
            EXPECT_TRUE(copy.Mend().empty()) << count << " seats, tap " << tap;
            EXPECT_EQ(copy.seats.size(), count);
        }
    }
}

// A row is a seat: tapping its colour moves its player to another colour, never to another row, and a seat added
// is a computer at the level chosen last, with the computer already seated keeping its colour.
TEST(TablePopTest, ARowKeepsItsPlayerAndANewSeatIsAComputer) {
    testing_support::TempDir data;
    HomeRun run(data);
    screens::TablePop* pop = run.Open();
    ASSERT_NE(pop, nullptr);
    // Reads the text drawn on a row's button, so the rows are checked as the player sees them and
    // not only through the table.
    auto label = [&](size_t row, const char* button) {
        engine::Node* label = pop->seatRows[row]->FindChild(button)->FindChild("Label");
        return label->GetComponent<engine::Text>()->text.Get();
    };
    run.t.Tap(pop->countBtns[0].Get());  // Yellow and Red
    run.TapIn(*pop, 1, "WhoBtn");        // Red: the computer
    run.TapIn(*pop, 1, "LevelBtn");      // Normal -> Hard
    // Starting from Yellow and Red, each tap moves the person on and the computer takes the
    // opposite colour. The fourth tap brings both back to where they began, which the three-seat
    // check below relies on.
    const std::vector<std::pair<std::string, std::string>> colours = {
        {"Blue", "Green"}, {"Red", "Yellow"}, {"Green", "Blue"}, {"Yellow", "Red"}};
    for (const auto& [person, computer] : colours) {
        run.TapIn(*pop, 0, "ColorBtn");
        EXPECT_EQ(label(0, "WhoBtn"), "Person");
        EXPECT_EQ(label(0, "ColorBtn"), person);
        EXPECT_EQ(label(1, "WhoBtn"), "Computer");
        EXPECT_EQ(label(1, "ColorBtn"), computer);
        const match::Table& shown = pop->Shown();
        // The seat is looked up by colour, since its place in the table need not match its row.
        // The lookup is dereferenced unchecked, so the colour has to be seated.
        EXPECT_EQ(shown.seats[*shown.SeatOf(match::ColorFromName(person).value())].player, SeatPlayer::Person);
    }
    run.t.Tap(pop->countBtns[1].Get());  // three seats
    const match::Table& three = pop->Shown();
    ASSERT_EQ(three.seats.size(), 3u);
    EXPECT_EQ(three.seats[*three.SeatOf(ColorEnum::Yellow)].player, SeatPlayer::Person);
    EXPECT_EQ(three.seats[*three.SeatOf(ColorEnum::Red)].player, SeatPlayer::Computer) << "the computer stays on Red";
    // Yellow and Red are taken, so the new seat is expected on Blue.
    const match::Seat& added = three.seats[*three.SeatOf(ColorEnum::Blue)];
    EXPECT_EQ(added.player, SeatPlayer::Computer);
    EXPECT_EQ(added.level, match::Level::Hard);
    EXPECT_EQ(run.Line(), "You vs 2 computers");
}

// The second tap of a quick double tap lands while the pop-up is still opening: in the same frame, or a few
// frames later on the growing pop-up and its mask. One pop-up opens and stays, nothing in it is pressed, and
// once it is closed the button opens it again.
TEST(TablePopTest, ADoubleTapOnTheTableButtonOpensOnePopUp) {
    testing_support::TempDir data;
    HomeRun run(data);
    engine::Node* layer = ui::UIManager::inst->PopLayer.Get();
    // Counts the table pop-ups among the layer's children; each comparison adds 0 or 1, and other
    // children add nothing.
    auto tables = [&] {
        size_t n = 0;
        for (size_t i = 0; i < layer->ChildCount(); ++i)
            n += layer->Child(i)->GetComponent<screens::TablePop>() != nullptr;
        return n;
    };
    // A gap of 0 puts both taps in the same frame; the larger gaps let the pop-up start to open in
    // between. The rounds share one run, so each must end with the pop-up closed.
    for (const int gap : {0, 1, 6, 12}) {
        SCOPED_TRACE("second tap " + std::to_string(gap) + " frames later");
        // Taken once, before the first tap, so that both taps land on the same spot whatever
        // covers the button by then.
        const engine::Vec2 at = engine::CanvasPositionOf(run.t.Find("TableBtn"));
        for (int tap = 0; tap < 2; ++tap) {
            // Raw pointer events are used because ScreenTest::Tap runs a frame of its own, which
            // would make a gap of 0 impossible.
            run.t.engine->Pointer().Down(at);
            run.t.engine->Pointer().Up(at);
            if (tap == 0) run.t.engine.Frames(gap);
        }
        run.t.engine.Run(0.5);
        ASSERT_EQ(tables(), 1u);
        // START is the control that would bring up the game view, so its absence shows that START
        // was not hit.
        EXPECT_EQ(run.t.Find("GameView"), nullptr) << "the second tap pressed something in the pop-up";
        auto* pop = layer->Child(layer->ChildCount() - 1)->GetComponent<screens::TablePop>();
        ASSERT_NE(pop, nullptr);
        run.t.Tap(pop->closeBtn.Get());
        // Lets the closing finish, so that the next round finds no pop-up left.
        run.t.engine.Run(1);
        EXPECT_EQ(tables(), 0u);
    }
}

// A control drawn over another hides it and takes its taps (START once covered the last rule switch).
TEST(TablePopTest, StartCoversNoOtherPartOfThePanel) {
    testing_support::TempDir data;
    HomeRun run(data);
    screens::TablePop* pop = run.Open();
    ASSERT_NE(pop, nullptr);
    struct Box {
        float left, bottom, right, top;
    };
    // Gives a node's rectangle in world space, so that nodes with different parents or scales can
    // be compared. Taking the smaller and larger of both corners keeps the box the right way round
    // even when a scale is negative.
    auto boxOf = [](const engine::Node* node) {
        const engine::Vec2 low = engine::LayoutRect::LowerLeftOf(node), size = engine::LayoutRect::SizeOf(node);
        const engine::Vec3 a = node->LocalToWorld({low.x, low.y, 0});
        const engine::Vec3 b = node->LocalToWorld({low.x + size.x, low.y + size.y, 0});
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    const engine::Node* start = pop->startBtn.Get();
    ASSERT_NE(start, nullptr);
    const Box s = boxOf(start);
    // Only START's siblings are compared, each by its own rectangle; what lies deeper inside them
    // is not measured.
    const engine::Node* panel = start->Parent();
    for (size_t i = 0; i < panel->ChildCount(); ++i) {
        const engine::Node* other = panel->Child(i);
        // Hidden siblings cannot cover anything, and the two named Shadow and Body are allowed to
        // lie under START.
        if (other == start || !other->ActiveInHierarchy() || other->Name() == "Shadow" || other->Name() == "Body")
            continue;
        const Box o = boxOf(other);
        // Two boxes are apart if one ends before the other begins on either axis. Touching edges
        // count as apart: a right edge at 100 and a left edge at 100 pass.
        const bool apart = s.right <= o.left || o.right <= s.left || s.top <= o.bottom || o.top <= s.bottom;
        EXPECT_TRUE(apart) << "START overlaps " << other->Name();
    }
}

TEST(TablePopTest, APersonsSeatTakesAnAvatarAndATypedNameAComputersNeither) {
    testing_support::TempDir data;
    {
        HomeRun run(data);
        screens::TablePop* pop = run.Open();
        ASSERT_NE(pop, nullptr);
        run.t.Tap(pop->countBtns[0].Get());  // two seats
        run.TapIn(*pop, 1, "WhoBtn");        // Red: the computer
        engine::Node* avatar = pop->seatRows[0]->FindChild("AvatarBtn");
        ASSERT_TRUE(avatar->ActiveSelf());
        EXPECT_FALSE(pop->seatRows[1]->FindChild("AvatarBtn")->ActiveSelf()) << "a computer has a level instead";
        EXPECT_EQ(ui::Avatars::Shown(avatar->FindChild("Slot")), 0) << "Yellow's own";
        run.TapIn(*pop, 0, "AvatarBtn");
        // Each tap moves on by one avatar, so two taps lead from 0 to 2.
        run.TapIn(*pop, 0, "AvatarBtn");
        EXPECT_EQ(pop->Shown().seats[0].avatar, 2);
        EXPECT_EQ(ui::Avatars::Shown(avatar->FindChild("Slot")), 2);
        EXPECT_EQ(avatar->FindChild("Label")->GetComponent<engine::Text>()->text.Get(), ui::Avatars::Name(2));

        run.TapIn(*pop, 1, "NameBtn");
        EXPECT_FALSE(run.t.engine->Typing().Active()) << "a computer's name is not typed";
        // Escape ends the typing and keeps the pop-up open.
        run.TapIn(*pop, 0, "NameBtn");
        ASSERT_TRUE(pop->NameField(0)->Editing());
        // The last character is the invisible right-to-left override, which would reverse the text
        // after it. The stored name must come out without it, while the Greek letter stays.
        run.t.engine->Typing().Insert("Ωmega\u202e");
        run.t.engine->Keys().Press({engine::Key::Escape, false});
        run.t.engine.Frames(2);
        EXPECT_FALSE(pop->NameField(0)->Editing());
        // Escape keeps what was typed; it does not bring back the old name.
        EXPECT_EQ(pop->Shown().seats[0].name, "Ωmega");
        EXPECT_TRUE(pop->GetNode()->ActiveInHierarchy());
        // Everything typed away: the seat's colour again.
        run.TapIn(*pop, 0, "NameBtn");
        // The name has five letters, so the sixth Backspace meets an empty field and must do no
        // harm.
        for (int k = 0; k < 6; ++k) run.t.engine->Keys().Press({engine::Key::Backspace, false});
        run.t.engine->Keys().Press({engine::Key::Enter, false});
        run.t.engine.Frames(2);
        EXPECT_EQ(pop->Shown().seats[0].name, "");
        // The stored name stays empty; the colour is only what the field shows in its place.
        EXPECT_EQ(pop->NameField(0)->label->text.Get(), "Yellow");
        run.TapIn(*pop, 0, "NameBtn");
        run.t.engine->Typing().Insert("Mia");
        // Enter is not pressed here, so the name is stored only if the tap on the close button
        // ends the typing before the pop-up goes.
        run.t.Tap(pop->closeBtn.Get());  // a tap elsewhere finishes first
        run.t.engine.Run(0.5);
    }
    match::CurrentTable::Reset();
    HomeRun again(data);
    const match::Table& t = match::CurrentTable::Get();
    ASSERT_EQ(t.seats.size(), 2u);
    EXPECT_EQ(t.SeatName(0), "Mia");
    EXPECT_EQ(t.AvatarOf(0), 2);
    match::CurrentTable::Reset();
}

// Upright on a phone 412 CSS px wide the canvas is 1080 units wide: 14 CSS px are 37 units, 44 CSS px 115.
TEST(TablePopTest, UprightEveryTextAndTapTargetIsLargeEnoughAndOnTheScreen) {
    testing_support::TempDir data;
    HomeRun run(data);
    // The canvas is turned upright before the pop-up opens, so the pop-up is measured as opened on
    // that shape.
    run.t.engine->SetCanvasSize({1080, 2398});
    run.t.engine.Run(0.5);
    screens::TablePop* pop = run.Open();
    ASSERT_NE(pop, nullptr);
    run.t.Tap(pop->countBtns[1].Get());  // three seats: a person, a level, every kind of row shown
    // The second row becomes a computer, so a level button is on screen as well as the controls of
    // a person's row.
    run.TapIn(*pop, 1, "WhoBtn");
    run.t.engine.Run(0.5);
    struct Box {
        float left, bottom, right, top;
    };
    auto boxOf = [](const engine::Node* node) {
        const engine::Vec2 low = engine::LayoutRect::LowerLeftOf(node), size = engine::LayoutRect::SizeOf(node);
        const engine::Vec3 a = node->LocalToWorld({low.x, low.y, 0});
        const engine::Vec3 b = node->LocalToWorld({low.x + size.x, low.y + size.y, 0});
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    size_t texts = 0, targets = 0;
    // Walks everything below the pop-up's main node with a stack of its own. A hidden node is
    // dropped before its children are added, so nothing beneath it is measured.
    std::vector<const engine::Node*> todo{pop->Main.Get()};
    while (!todo.empty()) {
        const engine::Node* n = todo.back();
        todo.pop_back();
        if (!n->ActiveInHierarchy()) continue;
        for (size_t k = 0; k < n->ChildCount(); ++k) todo.push_back(n->Child(k));
        const Box b = boxOf(n);
        // World height over local height gives the scale the node is drawn at: a font size of 30
        // at scale 1.25 counts as 37.5 and passes. The floor of 1 avoids dividing by zero for a
        // node without height.
        const float scale = (b.top - b.bottom) / std::max(1.0f, engine::LayoutRect::SizeOf(n).y);
        if (const auto* text = n->GetComponent<engine::Text>(); text && !text->text.Get().empty()) {
            ++texts;
            EXPECT_GE(text->fontSize * scale, 37.0f) << n->Name() << " \"" << text->text.Get() << "\"";
        }
        if (n->GetComponent<ui::UIButton>()) {
            ++targets;
            EXPECT_GE(b.right - b.left, 115.0f) << n->Name();
            EXPECT_GE(b.top - b.bottom, 115.0f) << n->Name();
        }
        // The origin is the middle of the canvas, so the limits are half of 1080 and half of 2398.
        // This holds for every active node visited, not just texts and buttons.
        EXPECT_TRUE(b.left >= -540 && b.right <= 540 && b.bottom >= -1199 && b.top <= 1199)
            << n->Name() << " is off the screen";
    }
    const Box panel = boxOf(pop->Main.Get());
    EXPECT_LE(panel.top, 1199 - screens::TablePop::UprightBand) << "under the top bar";
    // The two counts keep the test from passing because the walk found little or nothing to
    // measure.
    EXPECT_GT(texts, 30u);
    EXPECT_GT(targets, 20u);
}

TEST(TablePopTest, StartEntersTheGameWithTheTableShown) {
    testing_support::TempDir data;
    HomeRun run(data);
    screens::TablePop* pop = run.Open();
    ASSERT_NE(pop, nullptr);
    run.t.Tap(pop->countBtns[1].Get());  // three seats
    run.t.Tap(pop->startBtn.Get());
    run.t.engine.Run(0.5);
    EXPECT_NE(run.t.Find("GameView"), nullptr);
    EXPECT_EQ(run.t.Find("HomeView"), nullptr);
    // A fresh folder seats four, so three seats can only be the choice made in the pop-up.
    EXPECT_EQ(match::CurrentTable::Get().seats.size(), 3u);
}

}  // namespace

namespace {

// The cases cover the three wordings: a lone person is "You", a computer is named by colour and
// level, and with two people at the table the winner goes by colour.
TEST(ResultNamingTest, TheResultBannerNamesTheWinnerAsTheTableDoes) {
    struct Case {
        const char* table;
        match::ColorEnum winner;
        const char* says;
    };
    const Case cases[] = {
        {"yellow=person,red=hard", match::ColorEnum::Yellow, "You win!"},
        {"yellow=person,red=hard", match::ColorEnum::Red, "Red · Hard wins!"},
        {"yellow=person,blue=person,red=easy", match::ColorEnum::Blue, "Blue wins!"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir data;
        HomeRun run(data);
        // The parsed table is dereferenced unchecked, so each text in the cases has to be a valid
        // table.
        match::CurrentTable::SetForRun(*match::TableOption::Parse(c.table).table);
        // No match is played: the winner is written directly, before the result pop-up opens.
        match::GameData::Instance()->winColor = c.winner;
        ui::UIManager::inst->OpenUniDialogAsync("SettlementPop", ui::VIEWTYPE::Pop, {});
        run.t.engine.Run(0.5);
        // The children of "Win" stand in the order of the colour enum, so the winner's value is
        // the index of its banner.
        engine::Node* banner = run.t.Find("Win")->Child(static_cast<size_t>(c.winner));
        ASSERT_TRUE(banner->ActiveSelf()) << c.table;
        EXPECT_EQ(banner->FindChild("Text")->GetComponent<engine::Text>()->text, c.says) << c.table;
    }
}

// The banner names the winner by the board's table, also when the table of the next match is another one (a
// continued match keeps its own).
TEST(ResultNamingTest, TheBannerFollowsTheBoardsTableNotTheNextOne) {
    testing_support::TempDir data;
    HomeRun run(data);
    match::CurrentTable::SetForRun(*match::TableOption::Parse("yellow=person,red=hard").table);
    // Starting from the home view gives the board the first table, in which Red is a computer.
    run.t.Tap(run.t.Find("StartBtn"));
    run.t.engine.Run(0.5);
    ASSERT_NE(run.t.Find("GameView"), nullptr);
    // Here Red is one of three people, so a banner that followed this table would say "Red wins!"
    // without a level. The wording therefore shows which table was used.
    match::CurrentTable::SetForRun(*match::TableOption::Parse("yellow=person,blue=person,red=person").table);
    match::GameData::Instance()->winColor = match::ColorEnum::Red;
    ui::UIManager::inst->OpenUniDialogAsync("SettlementPop", ui::VIEWTYPE::Pop, {});
    run.t.engine.Run(0.5);
    engine::Node* banner = run.t.Find("Win")->Child(static_cast<size_t>(match::ColorEnum::Red));
    EXPECT_EQ(banner->FindChild("Text")->GetComponent<engine::Text>()->text.Get(), "Red · Hard wins!");
    match::CurrentTable::Reset();
}

}  // namespace
