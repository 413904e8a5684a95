/*
 * Exercises what ui::BaseComponent offers its subclasses: binding buttons, delayed calls, event
 * subscription and sound switches. Each test works on a Counter component on the holder node and,
 * for taps, a target node with an image. Results are seen through local counters, the shared
 * journal that the event handlers write to, and the click sounds recorded by the audio back end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/parts/Image.hpp"
#include "engine/data/Prefs.hpp"
#include "ui/BaseComponent.hpp"

using ui::BtnTransition;
using ui::UIButtonEvent;
using ui_test::journal;

namespace {

class Counter : public ui::BaseComponent {
public:
    void Hit(const engine::Args&) { journal.push_back("Counter.Hit"); }
};
// Inherits Hit, but its own mark list below names only Own. That lets a test see whether
// registering the child also subscribes the marks of its base class.
class CounterChild : public Counter {
public:
    void Own(const engine::Args&) { journal.push_back("CounterChild.Own"); }
};
LUDO_PRELOAD_EVENTS(Counter, {"Hit", &Counter::Hit});
LUDO_PRELOAD_EVENTS(CounterChild, {"Own", &CounterChild::Own});

class BaseComponentTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        holder = engine->CurrentScene().CreateRoot("holder");
        component = holder->AddComponent<Counter>();
        target = engine->CurrentScene().CreateRoot("target");
        target->AddComponent<engine::Image>();
    }
    // The cast is there because Audio() can't be called on a const fixture; this only reads a
    // count.
    size_t Clicks() const { return const_cast<BaseComponentTest*>(this)->Audio().Count("oneshot", "Audios/click"); }
    engine::Node* holder = nullptr;
    engine::Node* target = nullptr;
    Counter* component = nullptr;
};

// A second binding must not replace the first: each gets its own button and transition, and one
// tap runs both.
TEST_F(BaseComponentTest, BindingTwiceGivesTwoButtonsTwoClickSoundsAndBothActions) {
    int a = 0, b = 0;
    auto* first = component->BindButton(target, [&] { ++a; }, BtnTransition::SCALE, UIButtonEvent::CLICK);
    auto* second = component->BindButton(target, [&] { ++b; }, BtnTransition::NONE, UIButtonEvent::CLICK);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transition, BtnTransition::SCALE);
    EXPECT_EQ(second->transition, BtnTransition::NONE);
    Tap(target);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Clicks(), 2u);
}

TEST_F(BaseComponentTest, TheClickSoundStartsBeforeTheActionEvenWhenTheActionClosesItsView) {
    // No count here comes near 99, so an action that never ran would fail the last check.
    size_t soundsWhenActing = 99;
    component->BindButton(
        target,
        [&] {
            soundsWhenActing = Clicks();
            engine::Node::Destroy(target, true);
        },
        BtnTransition::SCALE, UIButtonEvent::CLICK);
    // Bound without an action and clicked directly, this gives the first sound. The tap then adds
    // its own before its action runs, so the action reads 2; if the sound came afterwards it would
    // read 1.
    component->BindButton(holder, nullptr, BtnTransition::SCALE, UIButtonEvent::CLICK)->OnPointerClick();
    EXPECT_EQ(Clicks(), 1u);  // no action, still the sound
    Tap(target);
    EXPECT_EQ(soundsWhenActing, 2u);
}

TEST_F(BaseComponentTest, BindingNoNodeWarnsAndGivesNoButton) {
    EXPECT_EQ(component->BindButton(nullptr, [] {}, BtnTransition::SCALE, UIButtonEvent::CLICK), nullptr);
    // The warning names the node that holds the component, as there is no target to name.
    EXPECT_TRUE(log.Contains("BindButton: no node to bind on holder"));
}

TEST_F(BaseComponentTest, DelayedCallsNeverRunWithinTheCallAndKeepTheirTime) {
    struct Case {
        // Zero and negative delays must wait for the next tick, not run inside DelayCall. The 0.5
        // case is checked at 0.48, where it must not have run, and again after 0.04 more, at 0.52.
        float seconds;
        double notYet;  // game time after which it has not run yet (-1: none)
        double by;      // game time by which it has run once
    } cases[] = {{0, -1, 0.01}, {-3, -1, 0.01}, {0.5f, 0.48, 0.52}};
    for (const auto& c : cases) {
        int runs = 0;
        component->DelayCall([&] { ++runs; }, c.seconds);
        EXPECT_EQ(runs, 0) << c.seconds;
        if (c.notYet >= 0) {
            Run(c.notYet);
            EXPECT_EQ(runs, 0) << c.seconds;
            Run(c.by - c.notYet);
        } else {
            engine->Tick(0.01f);
        }
        EXPECT_EQ(runs, 1) << c.seconds;
        // Another second shows that the call doesn't repeat.
        Run(1.0);
        EXPECT_EQ(runs, 1) << c.seconds;
    }
}

TEST_F(BaseComponentTest, DelayedCallFollowsTheGameClock) {
    int runs = 0;
    engine->SetTimeScale(0.5f);
    component->DelayCall([&] { ++runs; }, 0.5f);
    // At half speed, 0.9 seconds of frames move the game clock by 0.45, short of the 0.5 delay;
    // 0.2 more bring it to 0.55.
    Run(0.9);
    EXPECT_EQ(runs, 0);
    Run(0.2);
    EXPECT_EQ(runs, 1);
}

TEST_F(BaseComponentTest, DelayedCallOfADestroyedComponentNeverRunsAndAnEmptyOneDoesNothing) {
    int runs = 0;
    component->DelayCall([&] { ++runs; }, 0.2f);
    component->DelayCall(nullptr, 0.1f);
    // By now the empty call has come due at 0.1 without harm, while the other, due at 0.2, is
    // still waiting when its component's node is destroyed.
    Run(0.15);
    engine::Node::Destroy(holder);
    Run(1.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(BaseComponentTest, RegisterEventsSubscribesTheClassesOwnMarksOnly) {
    // Both components sit on one node. If the child also subscribed its inherited Hit, the journal
    // would hold Counter.Hit twice.
    auto* child = holder->AddComponent<CounterChild>();
    component->RegisterEvents();
    child->RegisterEvents();
    core::EventCenter::Dispatch("Hit");
    core::EventCenter::Dispatch("Own");
    EXPECT_EQ(journal, (std::vector<std::string>{"Counter.Hit", "CounterChild.Own"}));
    component->UnregisterEvents();
    child->UnregisterEvents();
    // Unregistering a second time must do no harm.
    child->UnregisterEvents();
    journal.clear();
    core::EventCenter::Dispatch("Hit");
    core::EventCenter::Dispatch("Own");
    EXPECT_TRUE(journal.empty());
}

TEST_F(BaseComponentTest, SoundSwitchesForwardToTheAudioService) {
    component->SetSfxOff(true);
    component->PlaySfx("click");
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_EQ(engine->GetPrefs().GetString("SfxSwitch"), "True");
    // The effects switch is not set back, yet the next click sounds: turning the sound on is
    // enough here. The stored texts say whether each is off, so "False" means on.
    component->SetSoundOff(false);
    EXPECT_EQ(engine->GetPrefs().GetString("SoundSwitch"), "False");
    component->PlaySfx("click");
    EXPECT_EQ(Clicks(), 1u);
}

}  // namespace
