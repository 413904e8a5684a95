/*
 * Drives a game loop over a small scene of two pop-ups and checks how Escape, taps, typing and
 * frame timing behave, along with finding nodes by path. PopScene supplies the engine, the window
 * and the node tree; a test builds its loop on them, gives it input and then runs frames. A tap
 * needs two frames, a press and then a release, so click counts are read only after the second.
 * ClickProbe adds to counters held by PopScene, which the tests compare. The timing tests need no
 * scene, since they call static functions with tables of values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLoop.hpp"
#include "app/SceneLookup.hpp"
#include "engine/parts/Image.hpp"
#include "engine/input/Keys.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/TextInput.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "support/TestEngine.hpp"

using app::GameLoop;
using app::SceneLookup;
using engine::Node;

namespace {

// Counts into the scene's tally, which outlives the probe when its node is destroyed.
class ClickProbe : public engine::Component, public engine::PointerHandler {
public:
    // Keeps a reference, so the counter must live at least as long as clicks can arrive.
    explicit ClickProbe(int& clicks) : clicks_(clicks) {}
    void OnPointerClick() override { ++clicks_; }

private:
    int& clicks_;
};

// Canvas / PopLayer / { PopLayerMask, Settings / closeBtn, Result / closeBtn }, each button with a probe.
struct PopScene {
    PopScene() {
        std::string error;
        window = engine::SdlWindow::Create({true, 320, 180, false, "t"}, &error);
        EXPECT_TRUE(window) << error;
        Node* canvas = engine->CurrentScene().CreateRoot("Canvas");
        popLayer = canvas->AddChild("PopLayer");
        Node* mask = popLayer->AddChild("PopLayerMask");
        // The mask must not catch clicks, or it could take those meant for the buttons.
        mask->AddComponent<engine::Image>()->raycastTarget = false;
        // Order matters: Settings becomes child 1 and Result child 2, after the mask at 0, which
        // makes Result the top pop-up. The buttons sit 300 to either side of the centre, so a
        // click on one cannot land on the other.
        lowerButton = AddPop("Settings", {-300, 0, 0}, lowerClicks);
        upperButton = AddPop("Result", {300, 0, 0}, upperClicks);
    }
    // Adds a pop-up as the last child of the layer and returns its button, not the pop-up itself.
    Node* AddPop(const char* name, engine::Vec3 at, int& clicks) {
        Node* pop = popLayer->AddChild(name);
        Node* button = pop->AddChild("closeBtn");
        button->SetLocalPosition(at);
        button->AddComponent<engine::Image>();
        button->AddComponent<ClickProbe>(clicks);
        return button;
    }

    // Declared first, so destroyed last: the window goes before the engine. The node pointers
    // below are borrowed from the engine's scene and are not freed here.
    testing_support::TestEngine engine;
    std::unique_ptr<engine::SdlWindow> window;
    Node* popLayer = nullptr;
    Node* lowerButton = nullptr;
    Node* upperButton = nullptr;
    int lowerClicks = 0, upperClicks = 0;
};

TEST(PopupTest, EscapeTapsOnlyTheTopPopupsCloseButton) {
    PopScene f;
    GameLoop loop(*f.engine, *f.window);
    // Back only reports that a tap was begun; the click itself arrives over the two frames that
    // follow.
    ASSERT_TRUE(loop.Back());
    loop.Frame();
    loop.Frame();
    EXPECT_EQ(f.upperClicks, 1);
    EXPECT_EQ(f.lowerClicks, 0);
}

// While a field is typed in, Escape (and a phone's back) ends the typing; the pop-up holding the field stays.
TEST(PopupTest, EscapeWhileTypingGoesToTheFieldNotThePopUp) {
    PopScene f;
    GameLoop loop(*f.engine, *f.window);
    std::vector<engine::Key> heard;
    // Records the keys that get past the loop; exactly one Escape is expected, and no other key.
    f.engine->Keys().AddHandler([&heard](const engine::KeyPress& p) {
        heard.push_back(p.key);
        return true;
    });
    std::vector<std::string> typed;
    // The returned number identifies this typing session and is needed to end it.
    const uint64_t field = f.engine->Typing().Begin(
        [&typed](const engine::TextEvent& e) { typed.push_back(e.text); }, nullptr, "", 0);
    engine::InputEvent text;
    text.type = engine::InputEvent::Type::Text;
    text.text = "Zoë";
    loop.Handle(text);
    // False, because Escape went to the key handlers and not to a close button. The two frames
    // after it give a wrongly started tap time to show up as a click.
    EXPECT_FALSE(loop.Back());
    loop.Frame();
    loop.Frame();
    EXPECT_EQ(f.upperClicks, 0);
    EXPECT_EQ(heard, (std::vector<engine::Key>{engine::Key::Escape}));
    EXPECT_EQ(typed, (std::vector<std::string>{"Zoë"}));
    f.engine->Typing().End(field);
    EXPECT_TRUE(loop.Back()) << "typing over: Escape closes the pop-up again";
}

TEST(PopupTest, EscapeFindsACloseButtonSpelledWithACapital) {
    PopScene f;
    // Only the button's name changes from the shared scene, so a failure here points at the
    // spelling.
    f.upperButton->SetName("CloseBtn");
    GameLoop loop(*f.engine, *f.window);
    ASSERT_TRUE(loop.Back());
    loop.Frame();
    loop.Frame();
    EXPECT_EQ(f.upperClicks, 1);
}

TEST(PopupTest, EscapeDoesNothingWithoutAnOpenPopupOrItsButton) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing and get the scene
        // as an argument.
        void (*change)(PopScene&);
    };
    const Case cases[] = {
        {"only the mask is left",
         [](PopScene& f) {
             // Child 2 is Result and child 1 is Settings. The higher index goes first, so that 1
             // still means Settings afterwards.
             Node::Destroy(f.popLayer->Child(2), true);
             Node::Destroy(f.popLayer->Child(1), true);
         }},
        {"the top pop-up has no close button", [](PopScene& f) { Node::Destroy(f.upperButton, true); }},
        {"its close button is hidden", [](PopScene& f) { f.upperButton->SetActive(false); }},
        {"the top pop-up is hidden", [](PopScene& f) { f.popLayer->Child(2)->SetActive(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets a new scene, so one change cannot leak into the next.
        PopScene f;
        c.change(f);
        GameLoop loop(*f.engine, *f.window);
        EXPECT_FALSE(loop.Back()) << c.name;
        loop.Frame();
        loop.Frame();
        // When the top pop-up cannot be closed, Escape must not fall through to Settings.
        EXPECT_EQ(f.lowerClicks, 0) << c.name << ": the pop-up beneath is not touched";
    }
}

TEST(PopupTest, ATapPressesInOneFrameAndReleasesInTheNext) {
    PopScene f;
    GameLoop loop(*f.engine, *f.window);
    loop.Tap(engine::CanvasPositionOf(f.lowerButton));
    loop.Frame();
    EXPECT_EQ(f.lowerClicks, 0);
    // After one frame the button is held but not clicked; the second frame releases it and makes
    // the click.
    EXPECT_EQ(f.engine->Pointer().Pressed(), f.lowerButton);
    loop.Frame();
    EXPECT_EQ(f.lowerClicks, 1);
    EXPECT_EQ(loop.Frames(), 2u);
    EXPECT_NEAR(loop.Elapsed(), 2.0 / 60.0, 1e-6) << "headless frames run on the fixed step";
}

TEST(SceneLookupTest, FindsNodesByPathFromARootOrByTheirFirstName) {
    PopScene f;
    engine::Scene& scene = f.engine->CurrentScene();
    // A full path starts at a root. Settings is not a root, so the next lookup has to search for
    // that name and then step down to closeBtn.
    EXPECT_EQ(SceneLookup::ByPath(scene, "Canvas/PopLayer/Result/closeBtn"), f.upperButton);
    EXPECT_EQ(SceneLookup::ByPath(scene, "Settings/closeBtn"), f.lowerButton) << "searched by its first name";
    EXPECT_EQ(SceneLookup::ByPath(scene, "Canvas"), scene.Roots()[0].get());
    // Besides unknown names, empty steps are refused: a leading, doubled or trailing slash and the
    // empty path itself.
    for (const char* bad : {"", "/Canvas", "Canvas/Nope", "Nope/closeBtn", "Canvas//PopLayer", "Canvas/PopLayer/"}) {
        // Fresh for each path, so every failure has to supply its own reason.
        std::string why;
        EXPECT_EQ(SceneLookup::ByPath(scene, bad, &why), nullptr) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(GameLoopStepTest, ClampsTheWallClockStep) {
    struct Case {
        double seconds;
        float expected;
    };
    // Steps between 0 and the limit pass unchanged, as 0.1 does; 2.5 and infinity come down to
    // MaxStep, and negative values become 0. NaN has its own row because every ordered comparison
    // with it is false, so a plain min and max could let it through.
    const Case cases[] = {{1.0 / 60, 1.0f / 60},
                          {0.1, 0.1f},
                          {2.5, GameLoop::MaxStep},
                          {-0.01, 0},
                          {0, 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {std::numeric_limits<double>::infinity(), GameLoop::MaxStep}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameLoop::ClampStep(c.seconds), c.expected) << c.seconds;
}

// A window sleeps only when the next frame is due later than the display's next one, and never for long.
TEST(GameLoopStepTest, SleepsForInputOnlyWhenNothingIsDueWithinAFrame) {
    struct Case {
        double nextFrameIn;
        double expected;
    };
    // A wait of exactly one Step still gives 0, while 1/20 of a second is longer than a frame and
    // is returned as it is. Longer waits stop at MaxIdle; NaN and negative values mean no sleep.
    const Case cases[] = {{0, 0},
                          {GameLoop::Step / 2, 0},
                          {GameLoop::Step, 0},
                          {1.0 / 20, 1.0 / 20},
                          {2.5, GameLoop::MaxIdle},
                          {std::numeric_limits<double>::infinity(), GameLoop::MaxIdle},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {-1, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GameLoop::IdleWait(c.nextFrameIn), c.expected) << c.nextFrameIn;
}

}  // namespace
