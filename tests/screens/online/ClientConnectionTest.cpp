/*
 * Drives a ClientConnection and an OnlineRoom with a scripted socket and a clock of its own, so
 * minutes of retries pass without waiting. Client sends through the room's or its own connection;
 * the socket records each frame in ServerSide and queues replies, and Pump brings them to the room
 * on a later frame. Tests change ServerSide's switches or call Drop, run some frames and read what
 * the room would show.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "online/ProtocolCodec.hpp"
#include "screens/online/ClientConnection.hpp"
#include "screens/online/OnlineRoom.hpp"
#include "support/TestEngine.hpp"

// The room on screen over the protocol's client and a socket that a test plays the server on: what a dropped,
// refused or unreachable server looks like to the person.

namespace {

constexpr int32_t Yellow = 0, Red = 2;
const char* const Code = "GEHB2C";
const char* const Token = "e92462cd51c105de8f8bbddf6700dc1f";

// Shared by a test and its socket: the test sets the two switches and reads the counts, the socket
// reads the switches and fills in the rest. It lives outside the socket because the socket is
// handed over to the link.
struct ServerSide {
    bool reachable = true;
    bool knowsRoom = true;
    int opens = 0;
    std::vector<std::string> heard;  // frames the client sent
};

class ScriptedSocket final : public engine::TextSocket {
public:
    explicit ScriptedSocket(ServerSide& server) : server_(server) {}
    // Nothing is reported from inside Open. The result waits in pending_ until the next Poll, for
    // a refusal as well as for a success.
    void Open(const std::string&) override {
        ++server_.opens;
        pending_.push_back(server_.reachable ? Event{Event::Kind::Opened, ""} : Event{Event::Kind::Closed, "refused"});
    }
    void Send(const std::string& text) override {
        server_.heard.push_back(text);
        // Frames are told apart by the quoted word in their text. Only create and rejoin get an
        // answer; the others are just recorded.
        const bool entry = text.find("\"create\"") != std::string::npos || text.find("\"rejoin\"") != std::string::npos;
        if (!entry) return;
        if (!server_.knowsRoom) {
            Say(online::ProtocolCodec::Encode(online::ErrorView{online::ErrorCode::NoRoom, "No room has that code."}));
            return;
        }
        // Joined goes out before the state, so the client has its seat and token when the room's
        // contents arrive. A rejoin gets the same two frames as a create.
        Say(online::ProtocolCodec::Encode(online::Joined{Code, Yellow, Token}));
        online::RoomState s;
        s.code = Code;
        s.phase = "waiting";
        s.seats = {{Yellow, "person", "", "Ann", true, true, false},
                   {Red, "computer", "hard", "", false, false, false}};
        Say(online::ProtocolCodec::Encode(s));
    }
    void Close() override {}
    // Hands over everything queued so far and empties the queue, so each event is delivered once
    // and in order.
    std::vector<Event> Poll() override {
        std::vector<Event> out(pending_.begin(), pending_.end());
        pending_.clear();
        return out;
    }
    void Drop() { pending_.push_back({Event::Kind::Closed, "gone"}); }

private:
    void Say(std::string frame) { pending_.push_back({Event::Kind::Message, std::move(frame)}); }
    ServerSide& server_;
    std::deque<Event> pending_;
};

struct Client {
    ServerSide server;
    // Borrowed: the link inside connection owns the socket, so this pointer is good only while
    // connection lives.
    ScriptedSocket* socket = nullptr;
    std::unique_ptr<screens::ClientConnection> connection;
    std::unique_ptr<screens::OnlineRoom> room;
    int64_t now = 0;

    testing_support::TempDir secrets;
    Client() {
        auto s = std::make_unique<ScriptedSocket>(server);
        socket = s.get();
        core::OnlineLink::Options options;
        options.secretsFolder = secrets.Path();
        connection = std::make_unique<screens::ClientConnection>(
            std::make_unique<core::OnlineLink>(options, std::move(s)));
        // The callback holds this and looks up connection when a message is sent, so a Client must
        // stay where it was built.
        room = std::make_unique<screens::OnlineRoom>([this](const online::ClientMessage& m) { connection->Send(m); },
                                                     true);
    }
    void Create() {
        online::CreateRoom create;
        create.seats = {online::SeatSetup{Yellow, false, ""}, online::SeatSetup{Red, true, "hard"}};
        // The scripted socket ignores the address, so nothing is dialled.
        connection->Open("ws://127.0.0.1:1/play", create);
    }
    // Frames of 100 ms for `seconds`.
    void Run(double seconds) {
        // Run(0.2) pumps twice and moves now by 200. Rounding can add a frame: ten additions of
        // 0.1 stay just under 1, so Run(1) pumps eleven times.
        for (double t = 0; t < seconds; t += 0.1) {
            now += 100;
            connection->Pump(now, *room);
        }
    }
};

TEST(ClientConnection, TheRoomHearsTheServerAndSaysPlainlyWhenItCannot) {
    struct Case {
        const char* what;
        bool reachable, knowsRoom;
        bool inRoom;
        std::string says;  // the start of the banner or the error
    };
    const Case cases[] = {
        {"a server that answers", true, true, true, ""},
        {"a server that cannot be reached", false, true, false, "The server cannot be reached"},
        {"a room the server does not know", true, false, false, "No room has that code."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Client client;
        client.server.reachable = c.reachable;
        client.server.knowsRoom = c.knowsRoom;
        client.Create();
        client.Run(120);  // past every retry: the client gives up, or the room is there
        EXPECT_EQ(client.room->Code() == Code, c.inRoom);
        const std::string said = client.room->Banner().empty() ? client.room->Error() : client.room->Banner();
        // With position 0, rfind can match only at the very start, so the expected words may be
        // followed by more.
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
        if (!c.reachable) {
            EXPECT_LE(client.server.opens, 6) << "a server that is not there is not tried for ever";
        }
    }
}

TEST(ClientConnection, ADroppedLinkShowsTheBannerAndRejoinsTheSeatWithItsToken) {
    Client client;
    client.Create();
    client.Run(1);
    ASSERT_EQ(client.room->Code(), Code);
    ASSERT_EQ(client.connection->Token(), Token);

    client.socket->Drop();
    // Long enough for a Poll to bring the Closed event, and short enough to look before the link
    // has been restored.
    client.Run(0.2);
    EXPECT_TRUE(client.room->LinkDown());
    EXPECT_EQ(client.room->Banner(), "Reconnecting…");
    EXPECT_EQ(client.room->CurrentPhase(), screens::OnlineRoom::Phase::Waiting) << "the room stays on screen";

    // Without this heard[0] would still be the create frame; now it is the first thing said over
    // the new link.
    client.server.heard.clear();
    client.Run(3);
    EXPECT_FALSE(client.room->LinkDown());
    EXPECT_TRUE(client.room->Banner().empty());
    ASSERT_FALSE(client.server.heard.empty());
    EXPECT_NE(client.server.heard[0].find("\"rejoin\""), std::string::npos);
    EXPECT_NE(client.server.heard[0].find(Token), std::string::npos) << "the seat comes back with its token";
}

}  // namespace
