#include "online/RoomClient.hpp"

#include <gtest/gtest.h>

#include "online/ProtocolCodec.hpp"

namespace online {
namespace {

using Codec = ProtocolCodec;
using Kind = ClientEvent::Kind;
using Link = RoomClient::Link;

const std::string Token = "0123456789abcdef0123456789abcdef";

// The server's side, played by hand: what it says is written with the server's own encoder.
struct FakeServer {
    RoomClient client;
    int64_t now = 0;
    int opens = 0;

    explicit FakeServer(RoomClient::Options o = {}) : client(o) {}

    // Opens the socket if the client asked for it; `reachable` false: the open fails.
    bool Pump(bool reachable = true) {
        if (!client.TakeOpenRequest()) return false;
        ++opens;
        if (reachable)
            client.OnOpened(now);
        else
            client.OnClosed("connection refused", now);
        return true;
    }
    template <typename M>
    void Say(const M& m) {
        client.OnFrame(Codec::Encode(m), now);
    }
    void Drop() { client.OnClosed("gone", now); }
    void Wait(int64_t ms) {
        now += ms;
        client.Tick(now);
    }
    std::vector<ClientMessage> Heard() {
        std::vector<ClientMessage> out;
        for (const std::string& f : client.TakeOutgoing()) {
            auto d = Codec::Decode(f);
            EXPECT_TRUE(d.message.has_value()) << f;
            if (d.message) out.push_back(*d.message);
        }
        return out;
    }
    std::vector<std::string> Sentences() {
        std::vector<std::string> out;
        for (const ClientEvent& e : client.TakeEvents())
            if (!e.sentence.empty()) out.push_back(e.sentence);
        return out;
    }
    // A two-seat room in play, the client on yellow, at `seq`.
    void Seated(uint64_t seq = 0) {
        client.Join({"K7QX2M", "Ann", std::nullopt});
        Pump();
        Say(Joined{"K7QX2M", 0, Token});
        RoomState s;
        s.seq = seq;
        s.code = "K7QX2M";
        s.phase = "playing";
        s.seats.resize(2);
        s.seats[0].color = 0;
        s.seats[1].color = 2;
        s.match.steps = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        Say(s);
        client.TakeOutgoing();
        client.TakeEvents();
    }
};

OutcomeView Rolled(uint64_t seq, int32_t color = 0) {
    OutcomeView o;
    o.seq = seq;
    o.kind = "rolled";
    o.color = color;
    o.pips = 3;
    o.by = "person";
    o.nextColor = color;
    o.turn = TurnView{seq, color, "move", {0}, 20000};
    return o;
}

OutcomeView Moved(uint64_t seq, int32_t color, int32_t piece, int32_t toStep,
                  std::vector<std::array<int32_t, 2>> captured = {}) {
    OutcomeView o = Rolled(seq, color);
    o.kind = "moved";
    o.piece = piece;
    o.toStep = toStep;
    o.captured = std::move(captured);
    o.turn = TurnView{seq, 2 - color, "roll", {}, 20000};
    o.nextColor = 2 - color;
    return o;
}

std::vector<uint64_t> OutcomeSeqs(std::vector<ClientEvent> events) {
    std::vector<uint64_t> out;
    for (const ClientEvent& e : events)
        if (e.kind == Kind::Outcome) out.push_back(std::get<OutcomeView>(e.message).seq);
    return out;
}

struct OrderCase {
    const char* name;
    std::vector<uint64_t> arrive;
    std::vector<uint64_t> shown;
    std::optional<uint64_t> syncSince;  // what the client asks for once the gap has waited
};

// Outcomes reach the screens once each, in their order, whatever order the network gave them in.
TEST(RoomClientTest, OutcomesAreShownOnceEachInOrder) {
    const std::vector<OrderCase> cases = {
        {"in order", {1, 2, 3}, {1, 2, 3}, std::nullopt},
        {"duplicated", {1, 1, 2, 1, 2, 3, 3}, {1, 2, 3}, std::nullopt},
        {"reordered", {2, 1, 3}, {1, 2, 3}, std::nullopt},
        {"late first", {2, 3, 4, 5, 1}, {1, 2, 3, 4, 5}, std::nullopt},
        {"reordered and duplicated", {3, 2, 3, 1, 2}, {1, 2, 3}, std::nullopt},
        {"a gap that stays", {1, 2, 4, 5}, {1, 2}, 2},
        {"before what the state held", {0 + 1, 2}, {}, std::nullopt},
    };
    for (const OrderCase& c : cases) {
        FakeServer s;
        s.Seated(std::string(c.name) == "before what the state held" ? 2 : 0);
        for (uint64_t seq : c.arrive) s.Say(Rolled(seq));
        EXPECT_EQ(OutcomeSeqs(s.client.TakeEvents()), c.shown) << c.name;
        s.Wait(499);
        EXPECT_TRUE(s.Heard().empty()) << c.name;
        s.Wait(1);
        const auto heard = s.Heard();
        if (c.syncSince) {
            ASSERT_EQ(heard.size(), 1u) << c.name;
            EXPECT_EQ(std::get<SyncSince>(heard[0]).since, *c.syncSince) << c.name;
        } else {
            EXPECT_TRUE(heard.empty()) << c.name;
        }
    }
}

// A sync that reaches too far back is answered with the whole state: it replaces the mirror, and what was held
// at or below it is dropped while what comes after it is shown.
TEST(RoomClientTest, AStateReplacesTheMirrorAndWhatItCovers) {
    FakeServer s;
    s.Seated();
    s.Say(Rolled(1));
    s.Say(Rolled(4));
    s.Say(Rolled(7));
    s.client.TakeEvents();
    RoomState later = *s.client.Room();
    later.seq = 5;
    later.match.steps[1] = {9, 0, 0, 0};
    s.Say(later);
    const auto events = s.client.TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, Kind::State);
    EXPECT_TRUE(OutcomeSeqs(events).empty());
    EXPECT_EQ(s.client.LastSeq(), 5u);
    EXPECT_EQ(s.client.Room()->match.steps[1][0], 9);
    s.Say(Rolled(6));
    EXPECT_EQ(OutcomeSeqs(s.client.TakeEvents()), (std::vector<uint64_t>{6, 7}));
}

// The mirror follows moves, captures and an undo that takes them back.
TEST(RoomClientTest, TheMirrorFollowsMovesCapturesAndUndo) {
    FakeServer s;
    s.Seated();
    s.Say(Moved(1, 0, 1, 14));
    s.Say(Moved(2, 2, 3, 1));
    s.Say(Moved(3, 0, 1, 16, {{2, 3}}));
    const auto& steps = s.client.Room()->match.steps;
    EXPECT_EQ(steps[0][1], 16);
    EXPECT_EQ(steps[1][3], 0) << "captured: back to the yard";
    OutcomeView undone;
    undone.seq = 4;
    undone.kind = "undone";
    undone.color = 0;
    undone.nextColor = 0;
    undone.turn = TurnView{4, 0, "move", {1}, 20000};
    s.Say(undone);
    EXPECT_EQ(s.client.Room()->match.steps[0][1], 14);
    EXPECT_EQ(s.client.Room()->match.steps[1][3], 1);
    EXPECT_EQ(s.client.Room()->match.pips, 3);
    EXPECT_EQ(s.client.Room()->match.color, 0);
}

// After a drop: "Reconnecting…", reopen after 1, 2, 4, ... s (at most 30), rejoin with the token and ask for what
// came after the last outcome held. Being back in the room starts the backoff over.
TEST(RoomClientTest, ADropReconnectsWithBackoffRejoinsAndCatchesUp) {
    FakeServer s;
    s.Seated();
    s.Say(Rolled(1));
    s.Say(Rolled(2));
    s.Drop();
    EXPECT_EQ(s.client.LinkState(), Link::Reconnecting);
    EXPECT_EQ(s.Sentences().back(), "Reconnecting…");
    const std::vector<int64_t> expected = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (int64_t wait : expected) {
        EXPECT_EQ(s.client.BackoffMs(), wait);
        s.Wait(wait - 1);
        EXPECT_FALSE(s.Pump(false)) << "not before " << wait;
        s.Wait(1);
        EXPECT_TRUE(s.Pump(false)) << "at " << wait;
    }
    EXPECT_EQ(s.client.LinkState(), Link::Reconnecting) << "a seat is never given up for a server that is away";
    s.Wait(30000);
    ASSERT_TRUE(s.Pump(true));
    const auto heard = s.Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(std::get<RejoinRoom>(heard[0]).token, Token);
    EXPECT_EQ(std::get<RejoinRoom>(heard[0]).code, "K7QX2M");
    EXPECT_EQ(std::get<SyncSince>(heard[1]).since, 2u);
    s.Say(Joined{"K7QX2M", 0, ""});
    EXPECT_EQ(s.client.Token(), Token) << "a rejoin's answer carries no token: the one held stays";
    s.Say(Rolled(2));
    s.Say(Rolled(3));
    EXPECT_EQ(OutcomeSeqs(s.client.TakeEvents()), std::vector<uint64_t>{3});
    s.Drop();
    EXPECT_EQ(s.client.BackoffMs(), 1000);
}

// Intents made while the link is down are dropped with a sentence, never sent later.
TEST(RoomClientTest, IntentsWhileDownAreDroppedWithASentence) {
    FakeServer s;
    s.Seated();
    s.Drop();
    s.client.TakeEvents();
    s.client.Send(RollDie{});
    const auto said = s.Sentences();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("not sent"), std::string::npos);
    s.Wait(1000);
    s.Pump();
    for (const ClientMessage& m : s.Heard()) EXPECT_FALSE(std::holds_alternative<RollDie>(m));
    s.client.Send(RollDie{});
    const auto heard = s.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<RollDie>(heard[0]));
}

// A server that cannot be reached: tries after 1, 2, 4, 8 s with a sentence each time, then says it plainly.
TEST(RoomClientTest, AnUnreachableServerIsTriedWithBackoffThenNamed) {
    FakeServer s;
    s.client.Join({"K7QX2M", "Ann", std::nullopt});
    EXPECT_EQ(s.client.LinkState(), Link::Connecting);
    std::vector<int64_t> waits;
    for (int i = 0; i < 10 && s.client.LinkState() != Link::Failed; ++i) {
        const int64_t before = s.now;
        while (!s.Pump(false)) s.Wait(250);
        waits.push_back(s.now - before);
    }
    EXPECT_EQ(waits, (std::vector<int64_t>{0, 1000, 2000, 4000, 8000}));
    const auto said = s.Sentences();
    ASSERT_EQ(said.size(), 5u);
    EXPECT_EQ(said[0], "The server cannot be reached: trying again in 1 s.");
    EXPECT_EQ(said.back(), "The server cannot be reached: check its address, or try again later.");
    s.Wait(60000);
    EXPECT_FALSE(s.Pump());
}

struct RefusalCase {
    const char* name;
    std::string frame;
    bool seated;           // the client was in the room already
    Link link;             // the link after it
    std::string sentence;  // the last sentence for the screens
    bool tokenKept;
};

// Each refusal a player can meet is a sentence, and the link says whether anything more will happen.
TEST(RoomClientTest, RefusalsAreSentencesAndSettleTheLink) {
    const auto err = [](ErrorCode c) { return Codec::Encode(ErrorView{c, "whatever the server says"}); };
    const std::vector<RefusalCase> cases = {
        {"no room", err(ErrorCode::NoRoom), false, Link::Failed, "No room has that code.", false},
        {"room full", err(ErrorCode::RoomFull), false, Link::Failed,
         "That room is full: every seat is taken. You can watch it instead.", false},
        {"bad version", err(ErrorCode::BadVersion), false, Link::Failed,
         "The server speaks another version of the game: update the game to play there.", false},
        {"another version's frame", R"({"v":2,"type":"turn","color":"red"})", true, Link::Failed,
         "The server speaks another version of the game: update the game to play there.", true},
        {"bad token", err(ErrorCode::BadToken), true, Link::Failed,
         "This seat cannot be taken back any more: join the room again.", false},
        {"room ended", err(ErrorCode::NoRoom), true, Link::Failed, "That room has ended.", false},
        {"not your turn", err(ErrorCode::NotYourTurn), true, Link::Open, "It is not your turn.", true},
        {"rejoined elsewhere", Codec::Encode(ClosingView{"rejoined elsewhere"}), true, Link::Failed,
         "This seat was taken up on another screen.", true},
        {"server stopping", Codec::Encode(ClosingView{"The server is stopping."}), true, Link::Open,
         "The server is stopping: the game reconnects when it is back.", true},
        {"garbage", "}{", true, Link::Open, "The server sent something that is not a message of the game.", true},
    };
    for (const RefusalCase& c : cases) {
        FakeServer s;
        if (c.seated) {
            s.Seated();
        } else {
            s.client.Join({"K7QX2M", "Ann", std::nullopt});
            s.Pump();
        }
        s.client.OnFrame(c.frame, s.now);
        EXPECT_EQ(s.client.LinkState(), c.link) << c.name;
        const auto said = s.Sentences();
        ASSERT_FALSE(said.empty()) << c.name;
        EXPECT_EQ(said.back(), c.sentence) << c.name;
        EXPECT_EQ(!s.client.Token().empty(), c.tokenKept && c.seated) << c.name;
        if (c.link == Link::Failed) {
            EXPECT_TRUE(s.client.TakeCloseRequest()) << c.name;
            s.Drop();
            s.Wait(60000);
            EXPECT_FALSE(s.Pump()) << c.name << ": nothing is tried again";
        }
    }
}

// A server stopping: the sentence, then the drop, then the client comes back by itself.
TEST(RoomClientTest, AServerThatStopsIsRejoinedWhenBack) {
    FakeServer s;
    s.Seated();
    s.Say(ClosingView{"The server is stopping."});
    s.Drop();
    s.Wait(1000);
    ASSERT_TRUE(s.Pump());
    EXPECT_TRUE(std::holds_alternative<RejoinRoom>(s.Heard().at(0)));
}

// The token is the client's alone: the screens' copy of `joined` has none, and leaving forgets it.
TEST(RoomClientTest, TheTokenStaysOutOfEventsAndLeavingForgetsIt) {
    FakeServer s;
    s.client.Join({"K7QX2M", "Ann", std::nullopt});
    s.Pump();
    s.Say(Joined{"K7QX2M", 0, Token});
    for (const ClientEvent& e : s.client.TakeEvents()) {
        if (e.kind == Kind::Joined) {
            EXPECT_TRUE(std::get<Joined>(e.message).token.empty());
        }
    }
    EXPECT_EQ(s.client.Token(), Token);
    s.Heard();
    s.client.Leave();
    EXPECT_TRUE(s.client.Token().empty());
    EXPECT_TRUE(std::holds_alternative<LeaveRoom>(s.Heard().at(0)));
    EXPECT_TRUE(s.client.TakeCloseRequest());
    s.Drop();
    s.Wait(60000);
    EXPECT_FALSE(s.Pump());
}

// A cluster's `moved`: the client goes where it is sent, but not round and round nor to a URL of another kind.
TEST(RoomClientTest, RedirectsAreFollowedWithinBounds) {
    FakeServer s;
    s.client.Watch("K7QX2M");
    s.Pump();
    for (int i = 0; i < 3; ++i) {
        s.Heard();
        s.client.OnFrame(R"({"v":1,"type":"moved","code":"K7QX2M","url":"ws://127.0.0.1:9/play"})", s.now);
        EXPECT_EQ(s.client.TakeRedirect(), std::optional<std::string>("ws://127.0.0.1:9/play"));
        ASSERT_TRUE(s.Pump());
        EXPECT_TRUE(std::holds_alternative<WatchRoom>(s.Heard().at(0))) << "the same message again";
    }
    s.client.OnFrame(R"({"v":1,"type":"moved","code":"K7QX2M","url":"ws://127.0.0.1:9/play"})", s.now);
    EXPECT_EQ(s.client.LinkState(), Link::Failed);
    FakeServer t;
    t.client.Watch("K7QX2M");
    t.Pump();
    t.client.OnFrame(R"({"v":1,"type":"moved","code":"K7QX2M","url":"file:///etc/passwd"})", t.now);
    EXPECT_EQ(t.client.LinkState(), Link::Failed);
    EXPECT_FALSE(t.client.TakeRedirect());
}

}  // namespace
}  // namespace online
