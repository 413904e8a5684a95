/*
 * Checks how EventHandler decides identity and how EventCenter registers, orders, calls and
 * removes listeners. Handlers append to a shared journal, so one comparison shows both which of
 * them ran and in what order. Listeners are grouped by event name and then by target, and a
 * dispatch works on the set present when it began. EventCenter is static, so the fixture clears it
 * around each test; tests without the fixture clear the journal themselves if they read it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/EventCenter.hpp"
#include "engine/base/Log.hpp"

using core::EventCenter;
using core::EventHandler;
using engine::Args;

namespace {

// At namespace scope so that lambdas without captures and the Receiver methods can all write to
// it.
std::vector<std::string> journal;

// HA and HB build a new handler on each call. This works for removal as well, because handlers
// compare by operation and receiver rather than by instance.
struct Receiver : engine::Object {
    explicit Receiver(std::string n) : name(std::move(n)) {}
    std::string name;
    void A(const Args&) { journal.push_back(name + ".A"); }
    void B(const Args&) { journal.push_back(name + ".B"); }
    EventHandler HA() { return EventHandler::Of<&Receiver::A>(this); }
    EventHandler HB() { return EventHandler::Of<&Receiver::B>(this); }
};

class EventCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventCenter::Clear();
        journal.clear();
    }
    // The test body's local receivers are already gone by now, so their registrations must not
    // survive into the next test.
    void TearDown() override { EventCenter::Clear(); }
    engine::LogCapture log;
};

TEST(EventHandlerTest, EqualExactlyForTheSameOperationOnTheSameReceiver) {
    Receiver r1("r1"), r2("r2");
    EXPECT_EQ(r1.HA(), r1.HA());
    // The method may be given as a run-time pointer or as a template argument; both forms yield
    // equal handlers.
    EXPECT_EQ(EventHandler::Bind(&Receiver::A, &r1), r1.HA());
    EXPECT_FALSE(r1.HA() == r1.HB());
    EXPECT_FALSE(r1.HA() == r2.HA());
    // Two lambdas doing the same thing are two handlers; an explicit identity makes them one.
    int key = 0;
    // Make takes the callable, a receiver id and a key address. Only the last two count for
    // equality, so these bodies differ and the handlers are still equal, while id 8 with the same
    // key gives another handler.
    auto l1 = EventHandler::Make([](const Args&) {}, 7, &key);
    auto l2 = EventHandler::Make([](const Args&) { journal.push_back("x"); }, 7, &key);
    EXPECT_EQ(l1, l2);
    EXPECT_FALSE(l1 == EventHandler::Make([](const Args&) {}, 8, &key));
    // A null receiver or a null callable gives an empty handler, which converts to false.
    EXPECT_FALSE(static_cast<bool>(EventHandler::Of<&Receiver::A>(static_cast<Receiver*>(nullptr))));
    EXPECT_FALSE(static_cast<bool>(EventHandler::Make(nullptr, 1, &key)));
}

TEST(EventHandlerTest, BoundToAFreedObjectDoesNothing) {
    auto* r = new Receiver("gone");
    // Taken while the object lives and called after its deletion: the handler must notice by
    // itself that its receiver has gone.
    EventHandler h = r->HA();
    delete r;
    journal.clear();
    h({});
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, EveryHandlerGetsTheSameArgumentArray) {
    Receiver r("r");
    std::vector<const Args*> seen;
    // Two separate addresses give the lambdas different identities. With one shared key and the
    // same id and target, the second would be refused as a duplicate.
    int k1 = 0, k2 = 0;
    EventCenter::AddListener("E", EventHandler::Make([&](const Args& a) { seen.push_back(&a); }, r.Id(), &k1), &r);
    EventCenter::AddListener("E", EventHandler::Make([&](const Args& a) { seen.push_back(&a); }, r.Id(), &k2), &r);
    const Args args{int32_t{5000}, int32_t{5100}};
    EventCenter::Dispatch("E", args);
    ASSERT_EQ(seen.size(), 2u);
    // Addresses are compared, not contents, so a copy made for a handler would fail here.
    EXPECT_EQ(seen[0], &args);
    EXPECT_EQ(seen[1], &args);
}

TEST_F(EventCenterTest, AbsentTargetOrHandlerIsRefusedWithItsLine) {
    Receiver r("r");
    EventCenter::AddListener("Ev", r.HA(), nullptr);
    EventCenter::AddListener("Ev", EventHandler{}, &r);
    EXPECT_EQ(log.Count("Event: Ev listener or target cannot be null"), 2u);
    // A refused registration must not leave an empty entry behind for the event.
    EXPECT_FALSE(EventCenter::HasEntry("Ev"));
    EventCenter::Dispatch("Ev");
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, DuplicateIsLoggedOnceAndKeptOnce_SameHandlerUnderTwoTargetsIsTwo) {
    Receiver r("r"), other("o");
    EventCenter::AddListener("Ev", r.HA(), &r);
    EventCenter::AddListener("Ev", r.HA(), &r);
    EXPECT_EQ(log.Count("Event: Ev 重复注册"), 1u);
    EXPECT_EQ(EventCenter::ListenerCount("Ev", &r), 1u);
    // Duplicates are judged within one target, so the same handler under a second target is
    // accepted and runs twice in one dispatch.
    EventCenter::AddListener("Ev", r.HA(), &other);
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.A", "r.A"}));
}

TEST_F(EventCenterTest, TargetsInOrderOfFirstEntryListenersInOrderOfRegistration) {
    Receiver a("a"), b("b");
    EventCenter::AddListener("Ev", b.HB(), &b);
    EventCenter::AddListener("Ev", a.HA(), &a);
    // Registered last, yet it runs before a.A, because b entered the event first and a target's
    // listeners run together.
    EventCenter::AddListener("Ev", b.HA(), &b);
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"b.B", "b.A", "a.A"}));
}

TEST_F(EventCenterTest, NothingRegisteredOrNothingLeftDoesNothingAndLogsNothing) {
    Receiver r("r");
    EventCenter::Dispatch("Nobody");
    EventCenter::RemoveListener("Nobody", r.HA(), &r);
    // Registered for one dispatch only, so the second dispatch finds nothing left and must be as
    // quiet as an event nobody ever used.
    EventCenter::AddListener("Ev", r.HA(), &r, true);
    EventCenter::Dispatch("Ev");
    journal.clear();
    EventCenter::Dispatch("Ev");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventCenterTest, RemovingTheLastListenerRemovesTheEntry) {
    Receiver r("r"), s("s");
    EventCenter::AddListener("Ev", r.HA(), &r);
    EventCenter::AddListener("Ev", s.HA(), &s);
    EventCenter::RemoveListener("Ev", r.HB(), &r);  // not registered: no change
    EXPECT_EQ(EventCenter::ListenerCount("Ev", &r), 1u);
    // Removal needs both the handler and the target to match; r's handler under s is not
    // registered, so s keeps its own.
    EventCenter::RemoveListener("Ev", r.HA(), &s);  // registered, but under another target
    EXPECT_EQ(EventCenter::ListenerCount("Ev", &s), 1u);
    EventCenter::RemoveListener("Ev", r.HA(), &r);
    EXPECT_TRUE(EventCenter::HasEntry("Ev"));
    // Built afresh instead of through HA, and still equal to the registered handler. It is the
    // last listener, so the entry goes with it.
    EventCenter::RemoveListener("Ev", EventHandler::Of<&Receiver::A>(&s), &s);
    EXPECT_FALSE(EventCenter::HasEntry("Ev"));
}

TEST_F(EventCenterTest, SnapshotRemovalsDuringADispatchCountFromTheNextOne) {
    Receiver a("a"), b("b"), c("c");
    int selfKey = 0;
    // Declared before it is assigned because the lambda captures it by reference in order to
    // remove itself; it must outlive the dispatches.
    EventHandler self;
    self = EventHandler::Make(
        [&](const Args&) {
            journal.push_back("self");
            EventCenter::RemoveListener("Ev", self, &a);
            EventCenter::RemoveListener("Ev", c.HA(), &c);
        },
        a.Id(), &selfKey);
    EventCenter::AddListener("Ev", self, &a);
    EventCenter::AddListener("Ev", b.HA(), &b);
    EventCenter::AddListener("Ev", c.HA(), &c);
    EventCenter::Dispatch("Ev");
    // c was removed before its turn but still runs, since the dispatch goes through the listeners
    // as they stood at its start. The next dispatch reaches only b.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "b.A", "c.A"}));
    journal.clear();
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"b.A"}));
}

TEST_F(EventCenterTest, ListenerAddedDuringADispatchIsFirstCalledByTheNext) {
    Receiver a("a"), b("b");
    int key = 0;
    EventCenter::AddListener("Ev",
                             EventHandler::Make(
                                 [&](const Args&) {
                                     journal.push_back("adder");
                                     EventCenter::AddListener("Ev", b.HA(), &b);
                                     EventCenter::AddListener("Ev", a.HA(), &a);
                                 },
                                 a.Id(), &key),
                             &a);
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    journal.clear();
    EventCenter::Dispatch("Ev");
    // b was added before a.A, but a already had its place as a target, so a.A comes first. The
    // adder runs again here, and its repeated registrations are refused as duplicates.
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "a.A", "b.A"}));
}

TEST_F(EventCenterTest, OnceListenerTakesItsWholeTargetOffAfterOneDispatch) {
    Receiver r("r"), s("s");
    EventCenter::AddListener("Ev", r.HA(), &r, true);
    // Not marked as once, but it shares the target r with a listener that is. The removal works on
    // the whole target, so both run in the first dispatch and neither in the second.
    EventCenter::AddListener("Ev", r.HB(), &r, false);
    EventCenter::AddListener("Ev", s.HA(), &s, false);
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.A", "r.B", "s.A"}));
    journal.clear();
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"s.A"}));
}

TEST_F(EventCenterTest, NestedDispatchRunsToItsEndBeforeTheOuterGoesOn) {
    Receiver r("r");
    int k1 = 0, k2 = 0, k3 = 0;
    EventCenter::AddListener("Outer",
                             EventHandler::Make(
                                 [](const Args&) {
                                     journal.push_back("outer1");
                                     EventCenter::Dispatch("Inner");
                                 },
                                 r.Id(), &k1),
                             &r);
    EventCenter::AddListener("Outer", EventHandler::Make([](const Args&) { journal.push_back("outer2"); }, r.Id(), &k2),
                             &r);
    EventCenter::AddListener("Inner", EventHandler::Make([](const Args&) { journal.push_back("inner"); }, r.Id(), &k3),
                             &r);
    EventCenter::Dispatch("Outer");
    // The inner event is handled inside outer1's call and not queued, so its entry stands before
    // outer2.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST_F(EventCenterTest, AFailureInAHandlerReachesTheCallerAfterTheOnceRemoval) {
    Receiver r("r"), s("s");
    int key = 0;
    EventCenter::AddListener(
        "Ev", EventHandler::Make([](const Args&) { throw std::runtime_error("boom"); }, r.Id(), &key), &r, true);
    EventCenter::AddListener("Ev", s.HA(), &s);
    EXPECT_THROW(EventCenter::Dispatch("Ev"), std::runtime_error);
    // The exception ends the dispatch, so s.A, which comes after the throwing handler, is not
    // reached.
    EXPECT_TRUE(journal.empty());
    // The once removal holds even though the handler threw; otherwise the next dispatch would
    // throw again instead of reaching s.A.
    EXPECT_EQ(EventCenter::ListenerCount("Ev", &r), 0u);
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"s.A"}));
}

TEST_F(EventCenterTest, TargetFreedWithoutUnsubscribingIsNeverCalled) {
    auto* gone = new Receiver("gone");
    Receiver stays("stays");
    int key = 0;
    // A plain lambda knows nothing of its target; the bus must still not call into a freed one.
    EventCenter::AddListener("Ev", EventHandler::Make([](const Args&) { journal.push_back("gone"); }, gone->Id(), &key),
                             gone);
    EventCenter::AddListener("Ev", stays.HA(), &stays);
    // Freed while still registered. The next dispatch must skip it and go on to the listener after
    // it.
    delete gone;
    EventCenter::Dispatch("Ev");
    EXPECT_EQ(journal, (std::vector<std::string>{"stays.A"}));
}

}  // namespace
