/*
 * Tests one Room directly, with no sockets, store or real time. Messages enter through Handle,
 * Join, Rejoin and Tick with the time given by the test, and what the room sends or writes lands
 * in a FakePort. The seed is fixed, so a match runs the same way for the same intents, yet tests
 * read the state to learn who is to act instead of assuming it. Many checks count messages, so
 * they clear the port first to leave out earlier ones.
 */
#include "server/Room.hpp"

#include <gtest/gtest.h>

#include "online/SecureRandom.hpp"
#include "online/SeedProof.hpp"
#include "server/RoomFixture.hpp"

namespace server {
namespace {

using online::ErrorCode;
using test::FakePort;
using test::Table;

constexpr uint64_t Seed = 20270103;
constexpr const char* Code = "K7QX2M";

// The port is declared in the fixture and outlives the rooms made by a test. `now` moves only when
// a test adds to it.
struct RoomTest : ::testing::Test {
    FakePort port;
    int64_t now = 0;

    std::unique_ptr<Room> Make(const online::CreateRoom& setup) {
        std::string error;
        auto room = Room::Create(Code, setup, Seed, "00112233445566778899aabbccddeeff", port, now, error);
        EXPECT_TRUE(room) << error;
        return room;
    }
    // Takes the newest "joined" of the client. It needs one to be there, so call it after the join
    // and before any Clear.
    std::string TokenOf(ClientId c) { return port.Of(c, "joined").back()["token"].get<std::string>(); }
    void Send(Room& room, ClientId c, const online::ClientMessage& m) { room.Handle(c, m, now); }
    // Plays the seat of `c` whenever it is to act, until the match ends or `steps` run out.
    void PlayOut(Room& room, const std::vector<ClientId>& seated, int steps = 5000) {
        for (int i = 0; i < steps && !room.Over(); ++i) {
            const auto& st = room.Journal().State();
            const ClientId c = seated[st.seat];
            if (st.pips == 0) {
                Send(room, c, online::RollDie{});
            } else {
                const auto moves = match::model::MatchModel::LegalMoves(st, room.Journal().Rules());
                Send(room, c, online::MovePiece{moves[0]});
            }
        }
    }
};

TEST_F(RoomTest, IntentsNotAllowedChangeNothingAndOnlyTheSenderHears) {
    auto room = Make(Table({"person", "person"}));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    room->Watch(3, now);
    Send(*room, 1, online::StartMatch{});
    // The seed decides who begins, so the test looks it up.
    const ClientId toAct = room->Journal().State().seat == 0 ? 1 : 2;
    const ClientId other = toAct == 1 ? 2 : 1;
    const auto before = room->Journal().State();
    port.Clear();

    struct Case {
        const char* name;
        ClientId client;
        online::ClientMessage message;
        const char* error;
    };
    // No case may change the state, so toAct and `other`, worked out once, stay right for the
    // whole table.
    const std::vector<Case> cases = {
        {"the other seat rolls", other, online::RollDie{}, "not-your-turn"},
        {"a watcher rolls", 3, online::RollDie{}, "not-seated"},
        {"a move before the roll", toAct, online::MovePiece{0}, "not-your-turn"},
        {"undo on a table without it", toAct, online::UndoMove{}, "undo-refused"},
        {"start twice", toAct, online::StartMatch{}, "already-started"},
        {"a watcher takes a seat", 3, online::TakeSeat{}, "already-started"},
    };
    for (const Case& c : cases) {
        Send(*room, c.client, c.message);
        EXPECT_EQ(port.LastError(c.client), c.error) << c.name;
        EXPECT_EQ(room->Journal().State(), before) << c.name;
        for (ClientId bystander : {ClientId{1}, ClientId{2}, ClientId{3}})
            if (bystander != c.client) {
                EXPECT_TRUE(port.Of(bystander, "error").empty()) << c.name;
            }
        // Without this an error from one case would still be there for the next and could hide a
        // missing answer or blame a bystander.
        port.Clear();
    }
    // A roll that leaves a choice, then a piece it does not allow.
    for (int i = 0; i < 200; ++i) {
        const auto& st = room->Journal().State();
        const ClientId c = st.seat == 0 ? 1 : 2;
        if (st.pips == 0) {
            Send(*room, c, online::RollDie{});
            continue;
        }
        const auto moves = match::model::MatchModel::LegalMoves(st, room->Journal().Rules());
        // A seat has four pieces, so fewer than four moves means that some piece may not go. The
        // loop finds the lowest such one: with 0 and 2 allowed it picks 1.
        if (moves.Size() < 4) {
            int32_t illegal = 0;
            while (moves.Contains(illegal)) ++illegal;
            // A copy, because `st` refers to the live state and would always equal it.
            const auto held = st;
            Send(*room, c, online::MovePiece{illegal});
            EXPECT_EQ(port.LastError(c), "illegal-move");
            EXPECT_EQ(room->Journal().State(), held);
            return;
        }
        // All four pieces could move, so no illegal one exists; play on to another roll.
        Send(*room, c, online::MovePiece{moves[0]});
    }
    FAIL() << "no roll with an illegal piece came up";
}

TEST_F(RoomTest, EveryOutcomeIsWrittenBeforeItIsSentAndAFailedWriteChangesNothing) {
    auto room = Make(Table({"person", "person"}));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    const ClientId toAct = room->Journal().State().seat == 0 ? 1 : 2;
    const auto before = room->Journal().State();
    const size_t written = port.entries[Code].size();
    // From here the port's Append returns false, as if the disk refused the entry.
    port.failWrites = true;
    port.Clear();
    Send(*room, toAct, online::RollDie{});
    EXPECT_EQ(port.LastError(toAct), "internal");
    // Had the room rolled first and written afterwards, the state would have changed without a
    // record of it.
    EXPECT_EQ(room->Journal().State(), before);
    EXPECT_TRUE(port.Of(toAct == 1 ? 2 : 1, "outcome").empty());
    port.failWrites = false;
    // The same intent works once writes do. Exactly one entry and one outcome per client show that
    // the failed try left nothing behind to be sent later.
    Send(*room, toAct, online::RollDie{});
    EXPECT_EQ(port.entries[Code].size(), written + 1);
    EXPECT_EQ(port.Of(1, "outcome").size(), 1u);
    EXPECT_EQ(port.Of(2, "outcome").size(), 1u);
}

TEST_F(RoomTest, AJournalRestoresTheRoomAtItsLastOutcomeAndItsTokens) {
    auto room = Make(Table({"person", "normal", "person"}, 0));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Cy", std::nullopt}, now);
    const std::string token = TokenOf(2);
    Send(*room, 1, online::StartMatch{});
    // Seat 1 is the computer's, so client 2 sits at seat 2. Sixty intents get well into the match
    // without ending it, which the next line makes sure of.
    PlayOut(*room, {1, 0, 2}, 60);
    ASSERT_FALSE(room->Over());

    std::string error;
    // A second port keeps the restored room's messages apart from those of the room that wrote the
    // entries.
    FakePort fresh;
    auto restored = Room::Restore(Code, port.entries[Code], fresh, now, error);
    ASSERT_TRUE(restored) << error;
    EXPECT_EQ(restored->Journal().State(), room->Journal().State());
    EXPECT_EQ(restored->Journal().Record(), room->Journal().Record());
    // The token was handed out by the first room and still opens the seat in the restored one, for
    // a client number it has never seen.
    restored->Rejoin(9, {Code, token}, now);
    // Table gives seat i the colour i, and red is colour 2, the seat of client 2.
    EXPECT_EQ(fresh.Of(9, "joined").back()["color"], "red");
    // "joined" alone is not enough: at least one more message must follow it.
    EXPECT_TRUE(fresh.sent[9].size() >= 2);
}

TEST_F(RoomTest, ADeadlinePlaysForThePersonAndThreeInARowHandTheSeatToTheComputer) {
    auto setup = Table({"person", "person"}, 500);
    auto room = Make(setup);
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    const int32_t idle = room->Journal().State().seat;
    const ClientId idleClient = idle == 0 ? 1 : 2;
    const ClientId active = idle == 0 ? 2 : 1;

    // A turn lasts 20 seconds here. At 19,999 ms nothing may happen, and one millisecond later the
    // room plays for the person.
    now += 19'999;
    room->Tick(now);
    EXPECT_TRUE(port.Of(active, "outcome").empty());
    now += 1;
    room->Tick(now);
    const auto outcomes = port.Of(active, "outcome");
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.front()["by"], "deadline");

    // Let the idle seat miss two more turns while the other one plays at once.
    for (int i = 0; i < 4000 && !room->Over(); ++i) {
        const auto& st = room->Journal().State();
        if (st.seat == idle) {
            now += 20'000;
            room->Tick(now);
        } else if (st.pips == 0) {
            Send(*room, active, online::RollDie{});
        } else {
            Send(*room, active,
                 online::MovePiece{match::model::MatchModel::LegalMoves(st, room->Journal().Rules())[0]});
        }
        const auto seats = port.Of(active, "seats");
        if (!seats.empty() && seats.back()["seats"][idle]["autoPlayed"] == true) {
            // From now on the computer keeps its pace, not the 20 s of a person; the person acting again
            // takes the seat back.
            for (int k = 0; k < 4000 && !room->Over(); ++k) {
                // A copy, so that it can be compared with the state after the tick.
                const auto before = room->Journal().State();
                if (before.seat != idle) {
                    if (before.pips == 0)
                        Send(*room, active, online::RollDie{});
                    else
                        Send(*room, active,
                             online::MovePiece{
                                 match::model::MatchModel::LegalMoves(before, room->Journal().Rules())[0]});
                    continue;
                }
                // A face is waiting on the idle seat, so the computer is due to move. The table's
                // delay is 500 ms, and the state must change after just that long.
                if (before.pips != 0) {
                    now += 500;
                    room->Tick(now);
                    EXPECT_NE(room->Journal().State(), before);
                    continue;
                }
                // No face is waiting, so the person may roll. The intent is accepted as theirs and
                // clears autoPlayed at once, with no need to rejoin.
                Send(*room, idleClient, online::RollDie{});
                EXPECT_EQ(port.Of(active, "outcome").back()["by"], "person");
                EXPECT_FALSE(port.Of(active, "seats").back()["seats"][idle]["autoPlayed"].get<bool>());
                return;
            }
            FAIL() << "the idle seat's turn never came again";
        }
    }
    FAIL() << "the seat was never handed to the computer";
}

TEST_F(RoomTest, APersonGoneLongerThanTheGraceIsPlayedUntilTheyRejoin) {
    auto room = Make(Table({"person", "person"}, 0));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    const std::string token = TokenOf(2);
    Send(*room, 1, online::StartMatch{});
    room->Disconnect(2, now);
    // The grace is 60 seconds from the disconnect: at 59,000 ms the seat is still the person's, at
    // 60,000 ms it is auto-played.
    now += 59'000;
    room->Tick(now);
    EXPECT_FALSE(port.Of(1, "seats").back()["seats"][1]["autoPlayed"].get<bool>());
    now += 1'000;
    room->Tick(now);
    EXPECT_TRUE(port.Of(1, "seats").back()["seats"][1]["autoPlayed"].get<bool>());
    // Rejoining with the token under a new client number gives the seat back at once. Seat 1 has
    // colour 1, which is blue.
    room->Rejoin(7, {Code, token}, now);
    EXPECT_EQ(port.Of(7, "joined").back()["color"], "blue");
    EXPECT_FALSE(port.Of(1, "seats").back()["seats"][1]["autoPlayed"].get<bool>());
}

TEST_F(RoomTest, AClientBehindGetsWhatItMissedOrTheWholeStateWhenThatIsNoLongerKept) {
    auto room = Make(Table({"person", "normal"}, 0));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    // Plays ten intents at a time until client 1 has heard 72 outcomes, and gives up after 39
    // rounds. The numbers are large enough then to ask for something 70 outcomes back.
    for (int steps = 10; steps < 400 && port.Of(1, "outcome").size() < 72; steps += 10) PlayOut(*room, {1, 0}, 10);
    ASSERT_FALSE(room->Over());
    const uint64_t seq = port.Of(1, "outcome").back()["seq"].get<uint64_t>();
    // The numbers are unsigned, so seq - 70 would wrap around to a huge value if fewer had been
    // played.
    ASSERT_GT(seq, 70u);
    port.Clear();
    // The number given is the last one the client has. With seq 75 it asks since 72 and gets 73,
    // 74 and 75, then the turn.
    Send(*room, 1, online::SyncSince{seq - 3});
    const auto missed = port.Of(1, "outcome");
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed.front()["seq"], seq - 2);
    EXPECT_EQ(port.Of(1, "turn").size(), 1u);
    port.Clear();
    // Seventy outcomes back is more than the room keeps, so no outcomes are sent, only one state
    // that carries the newest number.
    Send(*room, 1, online::SyncSince{seq - 70});
    EXPECT_TRUE(port.Of(1, "outcome").empty());
    ASSERT_EQ(port.Of(1, "state").size(), 1u);
    EXPECT_EQ(port.Of(1, "state").front()["seq"], seq);
}

TEST_F(RoomTest, WrongTokensOpenNoSeat) {
    auto room = Make(Table({"person", "person"}));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    const std::string token = TokenOf(1);
    std::string wrong = token;
    // Changes one character and is sure to make a difference, whatever the token began with.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    room->Rejoin(5, {Code, wrong}, now);
    EXPECT_EQ(port.LastError(5), "bad-token");
    // A token of another room opens nothing here either.
    FakePort otherPort;
    std::string error;
    // The second room has the same seed and seats but its own code and port, so the token differs
    // only by belonging elsewhere.
    auto other = Room::Create("ZZZZZZ", Table({"person", "person"}), Seed, "ff", otherPort, now, error);
    other->Join(1, {"ZZZZZZ", "Eve", std::nullopt}, now);
    const std::string otherToken = otherPort.Of(1, "joined").back()["token"].get<std::string>();
    room->Rejoin(6, {Code, otherToken}, now);
    EXPECT_EQ(port.LastError(6), "bad-token");
    EXPECT_FALSE(room->Has(5));
    EXPECT_FALSE(room->Has(6));
}

TEST_F(RoomTest, TokensGuessedAtRandomOpenNothingWhileTheRoomPlaysOn) {
    auto room = Make(Table({"person", "person"}, 0));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    // Each guess must be answered with an error, and none may seat client 3. The match is then
    // played to its end to show that the failed tries did not disturb it.
    for (int i = 0; i < 100'000; ++i) room->Rejoin(3, {Code, online::SecureRandom::Hex(16)}, now);
    EXPECT_EQ(port.Of(3, "error").size(), 100'000u);
    EXPECT_TRUE(port.Of(3, "joined").empty());
    EXPECT_FALSE(room->Has(3));
    PlayOut(*room, {1, 2});
    EXPECT_TRUE(room->Over());
}

TEST_F(RoomTest, AFinishedMatchRevealsASeedThatChecksEveryRoll) {
    auto room = Make(Table({"person", "normal"}));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    PlayOut(*room, {1, 0});
    ASSERT_TRUE(room->Over());
    ASSERT_EQ(port.finished.size(), 1u);
    const online::RoomRecord& record = port.finished.front();
    EXPECT_TRUE(record.match.finished);
    // The record must stand by itself: the check is given nothing but what the room passed to
    // Finished.
    EXPECT_EQ(online::SeedProof::Check(record), "");
    const auto end = port.Of(1, "end").back();
    EXPECT_EQ(end["seed"], std::to_string(Seed));
    EXPECT_EQ(end["commitment"], record.commitment);

    online::RoomRecord altered = record;
    // Flipping one bit always gives another seed, while the commitment in the record stays the old
    // one.
    altered.match.seed ^= 1;
    EXPECT_NE(online::SeedProof::Check(altered), "");
    // Starting again from the good record leaves the face as the only change. The formula gives
    // another valid face, for example 6 becomes 1.
    altered = record;
    altered.match.moves[3].face = altered.match.moves[3].face % 6 + 1;
    EXPECT_NE(online::SeedProof::Check(altered), "");
}

TEST_F(RoomTest, ARoomWhosePeopleAreAllGoneTenMinutesEndsAsARecord) {
    auto room = Make(Table({"person", "person"}));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Disconnect(1, now);
    // Ten minutes are 600,000 ms, so the room must still be open one millisecond before. The
    // second seat was never taken and does not keep it open.
    now += 599'999;
    room->Tick(now);
    EXPECT_FALSE(room->Over());
    now += 1;
    room->Tick(now);
    EXPECT_TRUE(room->Over());
    ASSERT_EQ(port.finished.size(), 1u);
    // The room is over but the match was not played out, so the record is handed over marked as
    // unfinished.
    EXPECT_FALSE(port.finished.front().match.finished);
}

TEST_F(RoomTest, UndoTakesBackOnlyTheSendersOwnLastMove) {
    auto room = Make(Table({"person", "person"}, 0, true));
    room->Join(1, {Code, "Ann", std::nullopt}, now);
    room->Join(2, {Code, "Bob", std::nullopt}, now);
    Send(*room, 1, online::StartMatch{});
    for (int i = 0; i < 2000; ++i) {
        // A copy from before the move, needed at the end to compare with the state after the undo.
        const auto st = room->Journal().State();
        const ClientId c = st.seat == 0 ? 1 : 2;
        if (st.pips == 0) {
            Send(*room, c, online::RollDie{});
            continue;
        }
        const auto moves = match::model::MatchModel::LegalMoves(st, room->Journal().Rules());
        Send(*room, c, online::MovePiece{moves[0]});
        const auto after = room->Journal().State();
        if (after.seat == st.seat) continue;  // the same seat rolls again; look for a hand-over
        const ClientId next = c == 1 ? 2 : 1;
        // The seat now to act did not make the last move, so its undo must be refused. The mover's
        // own undo is then still possible, although the turn has passed on.
        Send(*room, next, online::UndoMove{});
        EXPECT_EQ(port.LastError(next), "undo-refused");
        Send(*room, c, online::UndoMove{});
        // `st` was taken with a face waiting, so equality also shows that the same roll is back
        // and the turn has returned to the mover.
        EXPECT_EQ(room->Journal().State(), st);  // the same face waits again, not re-rolled
        return;
    }
    FAIL() << "no hand-over came up";
}

}  // namespace
}  // namespace server
