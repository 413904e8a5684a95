/*
 * Plays one match through the client's own connection and room against a server process started
 * for the test. The loop pumps the connection, which feeds the room, then reads the client's copy
 * of the match and answers with at most one intent per outcome number. It ends when the room is
 * over or 90 seconds have passed. Only then is the dice line compared, so the check rests on what
 * arrived over the socket.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/services/OnlineLink.hpp"
#include "match/model/MatchModel.hpp"
#include "match/online/OnlineBoard.hpp"
#include "net/ClientTextSocket.hpp"
#include "net/ServerProcess.hpp"
#include "screens/online/ClientConnection.hpp"
#include "screens/online/DiceProof.hpp"
#include "screens/online/OnlineRoom.hpp"
#include "support/TestEngine.hpp"

// The room on screen against a real ludo-server on 127.0.0.1: made, started, played to the end by the person's
// intents, the computer playing the other seat, and the dice proved from what this client heard.

namespace {

constexpr int32_t Yellow = 0, Red = 2;
// A person's pace at most: the server closes a connection that sends more than 20 intents a second.
constexpr int64_t PaceMs = 120;

// A steady clock never jumps back, so the pace and the time limit hold even if the system time is
// changed.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TEST(RealServer, ARoomIsPlayedToTheEndAndItsDiceCheckOutOnThisScreen) {
#ifndef LUDO_SERVER_BINARY
    GTEST_SKIP() << "built without ludo-server";
#else
    net::test::ServerProcess server(LUDO_SERVER_BINARY);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;

    testing_support::TempDir secrets;
    core::OnlineLink::Options options;
    options.secretsFolder = secrets.Path();
    // The raw pointer stays in use for calls on the concrete type, while `owned` deletes the
    // object. The room is declared later and so destroyed first, which matters because its
    // callback sends through this pointer.
    auto* connection = new screens::ClientConnection(
        std::make_unique<core::OnlineLink>(options, std::make_unique<net::ClientTextSocket>()));
    std::unique_ptr<screens::RoomConnection> owned(connection);
    screens::OnlineRoom room([&](const online::ClientMessage& m) { connection->Send(m); }, true);
    room.SetDiceCheck(screens::DiceProof);

    online::CreateRoom create;
    create.seats = {online::SeatSetup{Yellow, false, ""}, online::SeatSetup{Red, true, "hard"}};
    create.rules = {"quick-match"};
    create.turnSeconds = 60;
    // With no delay for the computer, the match has to fit its pace only to the person's intents.
    create.computerDelayMs = 0;
    create.name = "Ann";
    connection->Open(server.Url(), create);

    bool started = false;
    // The starting value equals no outcome number the match will reach, so the first turn is not
    // taken for one already answered.
    uint64_t actedAt = UINT64_MAX;  // the outcome number the last intent answered
    int64_t actedMs = 0;
    const int64_t until = NowMs() + 90000;
    while (room.CurrentPhase() != screens::OnlineRoom::Phase::Over && NowMs() < until) {
        connection->Pump(NowMs(), room);
        EXPECT_TRUE(room.Error().empty()) << room.Error();
        // Joining is complete only after some pumps, so the chance to start is polled; the flag
        // keeps the request from being sent twice.
        if (!started && room.CanStart()) {
            room.Start();
            started = true;
        }
        const auto& mirror = connection->Link().Client().Room();
        const uint64_t seq = connection->Link().Client().LastSeq();
        // The reply to an intent takes several passes to arrive, and until then the copy still
        // shows the old turn. Remembering the number answered stops a second intent for the same
        // turn. The 120 ms gap allows about 8 intents a second, under the limit of 20.
        if (room.CurrentPhase() == screens::OnlineRoom::Phase::Playing && mirror && mirror->match.color == Yellow &&
            !mirror->match.winner && seq != actedAt && NowMs() >= actedMs + PaceMs) {
            actedAt = seq;
            actedMs = NowMs();
            if (mirror->match.pips == 0) {
                room.Send(online::RollDie{});
            } else {
                // The first piece the rules let move, read from the room as the client holds it.
                const auto rules = match::model::RuleSet::FromNames(mirror->rules);
                const auto state = match::OnlineBoard::StateOf({Yellow, Red}, mirror->match.steps, Yellow,
                                                               mirror->match.pips, std::nullopt, rules);
                ASSERT_TRUE(state) << "the client's room is not a sound match";
                const auto moves = match::model::MatchModel::LegalMoves(*state, rules);
                // A face still waiting means the roll was not passed, so at least one piece must
                // be able to move.
                ASSERT_FALSE(moves.Empty());
                room.Send(online::MovePiece{moves[0]});
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto& last = connection->Link().Client().Room();
    // Running out of time also lands here, so the message gives the last number, phase, colour and
    // face to show where play stopped.
    ASSERT_EQ(room.CurrentPhase(), screens::OnlineRoom::Phase::Over)
        << room.Error() << room.Banner() << " seq " << connection->Link().Client().LastSeq() << " phase "
        << (last ? last->phase : "-") << " colour " << (last ? last->match.color : -1) << " pips "
        << (last ? last->match.pips : -1);
    EXPECT_EQ(room.DiceLine(), "Dice checked: every roll came from the seed committed at the start");
#endif
}

}  // namespace
