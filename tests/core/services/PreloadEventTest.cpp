/*
 * Checks how marks made with LUDO_PRELOAD_EVENTS become EventCenter subscriptions when
 * PreloadEvent registers a component, and how they are removed again. The handlers append to one
 * journal shared by the tests, so a test registers, dispatches by name and compares the journal as
 * text. Listeners and journal are static and outlive a test, so the fixture clears both before
 * each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "core/services/PreloadEvent.hpp"
#include "engine/base/Log.hpp"
#include "support/TestEngine.hpp"

using core::EventCenter;
using core::PreloadEvent;
using engine::Args;

namespace {

std::vector<std::string> journal;

class Marked : public engine::Component {
public:
    void Alpha(const Args&) { journal.push_back("Marked.Alpha"); }
    // A dispatch without arguments is journalled with a default Value instead of reading past the
    // end of the list.
    void Beta(const Args& a) { journal.push_back("Marked.Beta:" + engine::ToText(a.empty() ? engine::Value{} : a[0])); }
};

class MarkedChild : public Marked {
public:
    void Gamma(const Args&) { journal.push_back("MarkedChild.Gamma"); }
};

class Unmarked : public engine::Component {};

LUDO_PRELOAD_EVENTS(Marked, {"Alpha", &Marked::Alpha}, {"Beta", &Marked::Beta});
LUDO_PRELOAD_EVENTS(MarkedChild, {"Gamma", &MarkedChild::Gamma});

class PreloadEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventCenter::Clear();
        journal.clear();
    }
    void TearDown() override { EventCenter::Clear(); }
    testing_support::TestEngine engine;
    // Declared after engine because members initialise in order and this one needs the engine's
    // current scene.
    engine::Node* node = engine->CurrentScene().CreateRoot("n");
};

TEST_F(PreloadEventTest, RegistersTheMarksOfTheClassInDeclarationOrderWithItselfAsTarget) {
    auto* c = node->AddComponent<Marked>();
    PreloadEvent::Register(c);
    EXPECT_EQ(EventCenter::ListenerCount("Alpha", c), 1u);
    // Beta goes first, so the journal shows that handlers run by dispatch and not by the order of
    // the marks.
    EventCenter::Dispatch("Beta", {int32_t{3}});
    EventCenter::Dispatch("Alpha");
    EXPECT_EQ(journal, (std::vector<std::string>{"Marked.Beta:3", "Marked.Alpha"}));

    PreloadEvent::Unregister(c);
    EXPECT_FALSE(EventCenter::HasEntry("Alpha"));
    EXPECT_FALSE(EventCenter::HasEntry("Beta"));
}

TEST_F(PreloadEventTest, ASubclassSubscribesOnlyTheMarksItDeclaresItself) {
    auto* child = node->AddComponent<MarkedChild>();
    PreloadEvent::Register(child);
    EventCenter::Dispatch("Alpha");
    EventCenter::Dispatch("Gamma");
    EXPECT_EQ(journal, (std::vector<std::string>{"MarkedChild.Gamma"}));
    EXPECT_FALSE(EventCenter::HasEntry("Alpha"));
}

TEST_F(PreloadEventTest, RegisteringTwiceIsADuplicateAndUnregisteringNothingChangesNothing) {
    engine::LogCapture log;
    auto* c = node->AddComponent<Marked>();
    // A second instance of the same class: unregistering it must leave the subscriptions of c
    // alone, since a listener belongs to its target and not to its class.
    auto* other = node->AddComponent<Marked>();
    auto* plain = node->AddComponent<Unmarked>();
    PreloadEvent::Register(c);
    PreloadEvent::Register(c);
    EXPECT_EQ(log.Count("Event: Alpha 重复注册"), 1u);
    EXPECT_EQ(EventCenter::ListenerCount("Alpha", c), 1u);

    PreloadEvent::Unregister(other);  // registered nothing
    PreloadEvent::Register(plain);    // declares no marks
    PreloadEvent::Unregister(plain);
    EventCenter::Dispatch("Alpha");
    EXPECT_EQ(journal, (std::vector<std::string>{"Marked.Alpha"}));
}

}  // namespace
