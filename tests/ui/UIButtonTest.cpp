/*
 * Presses a button through the engine's pointer, or by calling its pointer methods directly, and
 * checks which events it raises, in what order, and how its scale moves. Recording handlers for
 * six event kinds append names to one list, so a whole gesture can be compared at once. Simulated
 * time covers the long press and the scale animation. A separate test uses the real timer thread
 * to check that a long press is delivered on the main thread and can still be cancelled after it
 * has expired.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/parts/Image.hpp"
#include "engine/parts/LayoutRect.hpp"
#include "engine/parts/PortraitPose.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/time/Timer.hpp"
#include "support/TestEngine.hpp"
#include "ui/UIButton.hpp"

using ui::BtnTransition;
using ui::UIButton;
using ui::UIButtonEvent;

namespace {

class UIButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = engine->CurrentScene().CreateRoot("btn");
        rect = node->AddComponent<engine::LayoutRect>();
        rect->size = {200, 100};
        node->AddComponent<engine::Image>();
        button = node->AddComponent<UIButton>();
        // The first entry is written as std::pair to fix the element type, which lets the others
        // be plain braces.
        for (auto [kind, name] : {std::pair{UIButtonEvent::CLICK, "CLICK"}, {UIButtonEvent::DOWN, "DOWN"},
                                  {UIButtonEvent::Move, "Move"}, {UIButtonEvent::UP, "UP"},
                                  {UIButtonEvent::EXIT, "EXIT"}, {UIButtonEvent::PRESS, "PRESS"}}) {
            // The handler captures this ordinary variable because C++17 does not let a lambda
            // capture a structured binding.
            std::string n = name;
            button->AddHandler([this, n](UIButton* b) {
                EXPECT_EQ(b, button);
                seen.push_back(n);
            },
                               kind);
        }
    }
    engine::Vec2 Centre() const { return engine::CanvasPositionOf(node); }
    void Down() {
        engine->Pointer().Down(Centre());
        engine->Tick(0);
    }
    void Up() {
        engine->Pointer().Up(Centre());
        engine->Tick(0);
    }
    // The button is 200 by 100, so this point lies well outside it. The move comes before the
    // release, so the button sees the pointer leave first and the release is no click.
    void LeaveAndRelease() {
        engine->Pointer().Move({900, 500});
        engine->Pointer().Up({900, 500});
        engine->Tick(0);
    }
    // Steps of 0.01 s are fine enough to stop on either side of a limit, such as 0.59 s and 0.61 s
    // around the 0.6 s long press.
    void Run(double s) { engine.Run(s, 0.01f); }
    float Scale() const { return node->LocalScale().x; }

    testing_support::TestEngine engine;
    engine::Node* node = nullptr;
    engine::LayoutRect* rect = nullptr;
    UIButton* button = nullptr;
    std::vector<std::string> seen;
};

TEST_F(UIButtonTest, LongPressRaisesPressAt600msThenUpThenClick) {
    Down();
    Run(0.59);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN"}));
    Run(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "PRESS"}));
    Up();
    // A lifted finger also leaves the node.
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "PRESS", "UP", "CLICK", "EXIT"}));
}

TEST_F(UIButtonTest, ShortPressGivesNoPressAndScalesDownAndBack) {
    Down();
    Run(0.1);
    EXPECT_NEAR(Scale(), 0.8f, 1e-3);
    Up();
    Run(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "UP", "CLICK", "EXIT"}));
    EXPECT_NEAR(Scale(), 1.0f, 1e-3);
}

// A button drawn larger on an upright screen shrinks from its pose's scale and returns to it, and to the wide
// scale once the screen turns back.
TEST_F(UIButtonTest, APosedButtonPressesFromItsPosesScale) {
    auto* pose = node->AddComponent<engine::PortraitPose>();
    pose->scale = {1.25f, 1.25f};
    // A canvas taller than it is wide makes the pose apply, so the button's resting scale becomes
    // 1.25.
    engine->SetCanvasSize({1080, 2000});
    ASSERT_TRUE(pose->Portrait());
    EXPECT_NEAR(Scale(), 1.25f, 1e-3);
    Down();
    Run(0.1);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3) << "0.8 of 1.25";
    Up();
    Run(1.0);
    EXPECT_NEAR(Scale(), 1.25f, 1e-3);
    engine->SetCanvasSize({1920, 1080});
    // Pressing once more on the wide screen shows that the release returns to 1.0 and has not kept
    // 1.25 from the earlier press.
    Down();
    Up();
    Run(1.0);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3);
}

TEST_F(UIButtonTest, LeavingWhilePressedRaisesExitRestoresTheScaleAndCancelsThePress) {
    Down();
    Run(0.1);
    LeaveAndRelease();
    // One second is well past the 0.6 s limit, so a long press that had not been cancelled would
    // appear in the list.
    Run(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "EXIT", "UP"}));
    EXPECT_NEAR(Scale(), 1.0f, 1e-3);
}

TEST_F(UIButtonTest, PressMovesThePivotToTheCentreForGood) {
    // Starting from a corner makes the change visible. The pivot is checked after the release, so
    // a button that put the old pivot back would fail here.
    rect->pivot = {0, 0};
    Down();
    Up();
    EXPECT_EQ(rect->pivot, (engine::Vec2{0.5f, 0.5f}));
}

TEST_F(UIButtonTest, WithoutTransitionTheScaleNeverChanges) {
    button->transition = BtnTransition::NONE;
    Down();
    Run(0.05);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Up();
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "UP", "CLICK", "EXIT"}));
}

TEST_F(UIButtonTest, NotInteractableIgnoresEverything) {
    button->interactable = false;
    Down();
    // A timer id of 0 means that no long press was started, so the 0.7 s below has nothing to
    // expire.
    EXPECT_EQ(button->PressTimer(), 0u);
    Run(0.7);
    Up();
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIButtonTest, SwitchedOffBetweenDownAndUpKeepsThePressedScaleAndStillPresses) {
    Down();
    // The press has already shrunk the button and started its timer. The release is then ignored,
    // so it neither stops the timer, which fires at 0.6 s of the 0.7 s run, nor restores the scale
    // or raises UP and CLICK.
    button->interactable = false;
    Run(0.3);
    Up();
    Run(0.4);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "PRESS"}));
    EXPECT_NEAR(Scale(), 0.8f, 1e-3);
    button->interactable = true;
    // A complete press with the button switched on again is what brings the scale back to 1.
    Down();
    Up();
    Run(0.2);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3);
}

TEST_F(UIButtonTest, HandlersRunInOrderTwiceWhenAddedTwiceAndOnlyForTheirKind) {
    std::vector<int> order;
    // A second button on the same node starts without the fixture's recorders. Its pointer methods
    // are called directly, so just its own handlers are involved.
    auto* b = node->AddComponent<UIButton>();
    auto first = [&](UIButton*) { order.push_back(1); };
    b->AddHandler(first, UIButtonEvent::CLICK);
    b->AddHandler([&](UIButton*) { order.push_back(2); }, UIButtonEvent::CLICK);
    b->AddHandler(first, UIButtonEvent::CLICK);
    // 42 is not one of the enumerators, and the cast stands for an unknown kind; the 9 must not
    // turn up in the order.
    b->AddHandler([&](UIButton*) { order.push_back(9); }, static_cast<UIButtonEvent>(42));  // registers nothing
    b->OnPointerClick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
    // Move and enter have no handlers on this button and must not run those of CLICK, so the count
    // stays at three.
    b->OnPointerMove();
    b->OnPointerEnter();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(UIButtonTest, AHandlerAddingHandlersDoesNotRunTheNewOnesThisTime) {
    int added = 0;
    auto* b = node->AddComponent<UIButton>();
    b->AddHandler([&](UIButton* self) { self->AddHandler([&](UIButton*) { ++added; }, UIButtonEvent::CLICK); },
                  UIButtonEvent::CLICK);
    b->OnPointerClick();
    EXPECT_EQ(added, 0);
    // The second click runs the handler added by the first and adds another, which has to wait its
    // turn; the result is 1 and not 2.
    b->OnPointerClick();
    EXPECT_EQ(added, 1);
}

TEST_F(UIButtonTest, ButtonDestroyedWhilePressedRaisesNothingAfterwards) {
    Down();
    // The long press is still pending when the node goes. Running past 0.6 s shows that its timer
    // raises nothing for the destroyed button.
    engine::Node::Destroy(node);
    Run(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN"}));
}

TEST_F(UIButtonTest, ANewDownRestartsTheLongPress) {
    button->OnPointerDown();
    Run(0.4);
    button->OnPointerDown();
    // 0.8 s have passed since the first press but 0.4 s since the second, so a surviving first
    // timer would already have raised PRESS. Another 0.25 s brings the second to 0.65 s.
    Run(0.4);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "DOWN"}));
    Run(0.25);
    EXPECT_EQ(seen, (std::vector<std::string>{"DOWN", "DOWN", "PRESS"}));
}

// The real timer thread: an expiry that fired on the thread but was cancelled before the main thread ran
// it must not raise PRESS; one that was not cancelled raises it on the main thread.
TEST(UIButtonThreadTest, LongPressExpiresOnTheTimerThreadAndRunsOnTheMainThreadUnlessCancelled) {
    testing_support::TestEngine engine;
    // The timer does not run expired callbacks on its own thread; it posts them to the engine, and
    // they run in the next Tick.
    auto timer =
        std::make_unique<engine::ThreadTimer>([e = &*engine](std::function<void()> fn) { e->Post(std::move(fn)); });
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and the
    // engine owns the timer.
    engine::ThreadTimer* threadTimer = timer.get();
    engine->SetTimer(std::move(timer));
    engine::Node* node = engine->CurrentScene().CreateRoot("btn");
    auto* button = node->AddComponent<UIButton>();
    button->longPressTime = 0.005f;
    button->transition = BtnTransition::NONE;
    std::vector<std::thread::id> pressedOn;
    button->AddHandler([&](UIButton*) { pressedOn.push_back(std::this_thread::get_id()); }, UIButtonEvent::PRESS);

    // Polls every millisecond for at most ten seconds, so a timer that does not fire fails the
    // test instead of hanging it. The steady clock keeps the limit independent of changes to the
    // system time.
    auto waitFired = [&](uint64_t id) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!threadTimer->HasFired(id) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return threadTimer->HasFired(id);
    };

    button->OnPointerDown();
    // The id has to be read after the press, which starts the timer. At this point the expiry has
    // fired on the thread, but its callback waits for a Tick.
    ASSERT_TRUE(waitFired(button->PressTimer()));
    button->OnPointerUp();  // cancelled after the thread fired, before the main thread ran it
    engine->Tick(0);
    EXPECT_TRUE(pressedOn.empty());

    button->OnPointerDown();
    ASSERT_TRUE(waitFired(button->PressTimer()));
    engine->Tick(0);
    ASSERT_EQ(pressedOn.size(), 1u);
    // The test body is the main thread here, so equal ids show that the handler did not run on the
    // timer thread.
    EXPECT_EQ(pressedOn[0], std::this_thread::get_id());
}

}  // namespace
