/*
 * Taps, types and presses keys on two text fields in a test engine, and checks what they show,
 * what they report when finished and what the platform's text input is told. Pointer, key and
 * typing input goes in through the engine, and a tick follows to process it. The fixture collects
 * finished values in one list and platform calls in another, so tests can check both content and
 * order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/Text.hpp"
#include "support/TestEngine.hpp"
#include "ui/TextField.hpp"

namespace {

using engine::Key;

// Two fields side by side and a plain button-sized area below them, on a fresh engine.
class TextFieldTest : public ::testing::Test {
public:
    void SetUp() override {
        // Each call is noted as state, text and cursor separated by spaces. Empty text leaves two
        // spaces in a row, hence expectations such as "on  0".
        engine->Typing().SetPlatform([this](bool on, const std::string& text, size_t cursor) {
            platform.push_back((on ? "on " : "off ") + text + " " + std::to_string(cursor));
        });
        first = MakeField("First", {-300, 0});
        second = MakeField("Second", {300, 0});
        elsewhere = engine->CurrentScene().CreateRoot("Elsewhere");
        elsewhere->AddComponent<engine::LayoutRect>()->size = {200, 100};
        elsewhere->SetLocalPosition({0, -300, 0});
        elsewhere->AddComponent<engine::Image>();
    }
    // The label and its Text are in place before the TextField is added to the node.
    ui::TextField* MakeField(const char* name, engine::Vec2 at) {
        engine::Node* node = engine->CurrentScene().CreateRoot(name);
        node->AddComponent<engine::LayoutRect>()->size = {300, 80};
        node->SetLocalPosition({at.x, at.y, 0});
        node->AddComponent<engine::Image>();
        engine::Node* label = node->AddChild("Label");
        label->AddComponent<engine::LayoutRect>()->size = {300, 80};
        label->AddComponent<engine::Text>();
        auto* field = node->AddComponent<ui::TextField>();
        field->SetFallback(std::string(name) == "First" ? "Yellow" : "Red");
        // The callback keeps the name pointer and not a copy, so the string has to outlive the
        // field; both callers pass literals.
        field->onDone = [this, name](const std::string& v) { done.push_back(std::string(name) + "=" + v); };
        return field;
    }
    std::string Shown(ui::TextField* f) { return f->label.Get() ? f->label->text.Get() : "(no label)"; }
    // Press and release each get a tick of their own, so they are processed as two separate
    // events. The ticks last zero seconds and do not move the clock.
    void Tap(engine::Node* node) {
        const engine::Vec2 at = engine::CanvasPositionOf(node);
        engine->Pointer().Down(at);
        engine->Tick(0);
        engine->Pointer().Up(at);
        engine->Tick(0);
    }
    void Press(Key key) {
        engine->Keys().Press({key, false});
        engine->Tick(0);
    }
    // Text is handed to the engine and not to a particular field, so it reaches whichever field is
    // being edited.
    void Type(const std::string& text) {
        engine->Typing().Insert(text);
        engine->Tick(0);
    }

    // Members are destroyed in reverse order of declaration, so both lists outlive the engine and
    // the callbacks that write to them.
    std::vector<std::string> platform, done;  // before the engine: its last fields still report
    testing_support::TestEngine engine;
    ui::TextField* first = nullptr;
    ui::TextField* second = nullptr;
    engine::Node* elsewhere = nullptr;
};

TEST_F(TextFieldTest, ATapStartsTypingAndKeysEditWithACaret) {
    EXPECT_EQ(Shown(first), "Yellow") << "the fallback shows while nothing is typed";
    Tap(first->GetNode());
    ASSERT_TRUE(first->Editing());
    EXPECT_EQ(platform, (std::vector<std::string>{"on  0"})) << "the platform opens its text input";
    EXPECT_EQ(Shown(first), "|");
    Type("Zoë");
    // From "Zoë|", Left gives "Zo|ë", Backspace gives "Z|ë", and the typed e gives "Ze|ë".
    Press(Key::Left);
    Press(Key::Backspace);
    Type("e");
    EXPECT_EQ(Shown(first), "Ze|ë");
    EXPECT_EQ(first->Edit().Text(), "Zeë");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(Shown(first), "|eë");
    EXPECT_EQ(platform.back(), "on eë 0") << "the platform learns edits made by keys";
    Press(Key::End);
    Press(Key::Digit2);  // a digit key is the field's while typing; its text comes as typed text
    Type("2");
    Press(Key::Enter);
    EXPECT_FALSE(first->Editing());
    EXPECT_EQ(Shown(first), "eë2");
    EXPECT_EQ(done, (std::vector<std::string>{"First=eë2"}));
    // When typing ends, the platform is told with empty text and cursor 0, not with the finished
    // name.
    EXPECT_EQ(platform.back(), "off  0");
}

TEST_F(TextFieldTest, EachWayOfFinishingKeepsTheTypedText) {
    struct Case {
        const char* name;
        std::function<void(TextFieldTest&)> finish;
    };
    // Each entry ends typing in a different way; the loop expects the same trimmed value and
    // exactly one report from all of them.
    const std::vector<Case> cases = {
        {"Enter", [](TextFieldTest& t) { t.Press(Key::Enter); }},
        {"Escape", [](TextFieldTest& t) { t.Press(Key::Escape); }},
        {"a tap elsewhere", [](TextFieldTest& t) { t.Tap(t.elsewhere); }},
        {"the platform's keyboard closing",
         [](TextFieldTest& t) {
             t.engine->Typing().Finish();
             t.engine->Tick(0);
         }},
        {"the field hidden", [](TextFieldTest& t) { t.first->GetNode()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all cases, so every round begins with an active, empty field
        // and an empty report list. The last case leaves the node inactive, which would stop a
        // case added after it without this line.
        first->GetNode()->SetActive(true);
        first->SetValue("");
        done.clear();
        Tap(first->GetNode());
        Type("  Mia  ");
        c.finish(*this);
        EXPECT_FALSE(first->Editing()) << c.name;
        EXPECT_FALSE(engine->Typing().Active()) << c.name;
        EXPECT_EQ(first->Value(), "Mia") << c.name;
        EXPECT_EQ(done, (std::vector<std::string>{"First=Mia"})) << c.name;
    }
}

TEST_F(TextFieldTest, NothingTypedFallsBackAndAnotherFieldTakesOver) {
    first->SetValue("Ana");
    Tap(first->GetNode());
    // Five presses against three letters: the two extra ones find the cursor at the start and
    // change nothing.
    for (int k = 0; k < 5; ++k) Press(Key::Backspace);
    // The field now holds spaces alone, which are trimmed to an empty value when it finishes, and
    // so it shows its fallback.
    Type("   ");
    Tap(second->GetNode());  // finishes the first, starts the second
    EXPECT_FALSE(first->Editing());
    EXPECT_TRUE(second->Editing());
    EXPECT_EQ(Shown(first), "Yellow");
    EXPECT_EQ(first->Value(), "");
    // front() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.front(), "First=") << "empty: the fallback stands";
    Type("Bo");
    EXPECT_EQ(Shown(second), "Bo|");
    EXPECT_EQ(Shown(first), "Yellow") << "typing goes only to the field that has it";
}

TEST_F(TextFieldTest, APagesInputReplacesTheWholeTextWithinTheLimit) {
    Tap(first->GetNode());
    engine->Typing().Replace("Ωμέγα and more than sixteen", 3);
    engine->Tick(0);
    // Five Greek letters, " and", " more" and " t" make 5 + 4 + 5 + 2 = 16 characters. The cursor
    // asked for, 3, lies inside the kept text and stays as it is.
    EXPECT_EQ(first->Edit().Text(), "Ωμέγα and more t");
    EXPECT_EQ(Shown(first), "Ωμέ|γα and more t");
}

TEST_F(TextFieldTest, KeysAreTheGamesAgainOnceTypingEnds) {
    std::vector<Key> heard;
    engine->Keys().AddHandler([&heard](const engine::KeyPress& p) {
        heard.push_back(p.key);
        return true;
    });
    // The board's handler came first; the field's, added when typing starts, hears each key before it.
    Tap(first->GetNode());
    Press(Key::Space);
    Press(Key::Digit1);
    EXPECT_TRUE(heard.empty()) << "while typing, keys edit the field";
    Press(Key::Enter);
    Press(Key::Space);
    // The Enter that ended typing is missing from the list as well, so the field keeps that key to
    // itself; the first key passed on is the Space after it.
    EXPECT_EQ(heard, (std::vector<Key>{Key::Space}));
}

}  // namespace
