/*
 * Runs two lobbies as nodes over one real Redis and checks that a room belongs to one node at a
 * time and survives that node. Messages go into a lobby with Received, and Flush writes the
 * entries and lets the answers out, so tests flush before they read an Inbox. Tick is where a node
 * finds the store gone or back. Stream lengths are read over a separate connection, to compare
 * what the store holds with what clients were told.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RedisServer.hpp"
#include "cluster/ClusterKeys.hpp"
#include "cluster/RedisConnection.hpp"
#include "cluster/SeatTokens.hpp"
#include "server/ClusterRooms.hpp"
#include "server/Lobby.hpp"

namespace server {
namespace {

using nlohmann::json;

// Time stands still until a test moves it, so pace and pauses are exact. Both nodes share the one
// clock.
class DrivenClock final : public Clock {
public:
    int64_t NowMs() const override { return now; }
    int64_t now = 5'000'000;
};

// Keeps what a node sent, parsed and in order, by client. Each node has its own, so a message
// counts only for the node that sent it.
class Inbox final : public ClientSink {
public:
    void Send(ClientId client, std::string text) override { got[client].push_back(json::parse(text)); }
    void Close(ClientId) override {}
    std::vector<json> Of(ClientId client, const std::string& type) const {
        std::vector<json> out;
        if (auto it = got.find(client); it != got.end())
            for (const auto& m : it->second)
                if (m["type"] == type) out.push_back(m);
        return out;
    }
    std::map<ClientId, std::vector<json>> got;
};

// One node: its lobby, its share of the cluster and its folder.
struct Node {
    // The log callback holds `this`, so a Node must not move; the fixture keeps each one behind a
    // unique_ptr.
    Node(const std::string& id, const std::string& redisUrl, const std::filesystem::path& folder, DrivenClock& clock)
        : inbox(std::make_unique<Inbox>()) {
        ClusterRooms::Options o;
        o.url = *cluster::RedisUrl::Parse(redisUrl);
        o.nodeId = id;
        o.publicUrl = "ws://127.0.0.1:7" + id.substr(id.size() - 1) + "00/play";
        cluster = std::make_unique<ClusterRooms>(o, clock, [this](std::string_view l) { log.emplace_back(l); });
        Lobby::Options lo;
        lo.dataDir = folder / id;
        lobby = std::make_unique<Lobby>(lo, clock, *inbox);
        lobby->UseCluster(cluster.get());
        std::string error;
        EXPECT_TRUE(lobby->Open(error)) << error;
        lobby->Tick();  // announces the node
    }
    // Members are destroyed in reverse order, so the lobby goes before the cluster and the inbox
    // it was given.
    std::unique_ptr<Inbox> inbox;
    std::unique_ptr<ClusterRooms> cluster;
    std::unique_ptr<Lobby> lobby;
    std::vector<std::string> log;
};

class ClusterLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        LUDO_NEED_REDIS();
        ASSERT_TRUE(redis.Start());
        // Both nodes get the same parent folder, and each keeps its data in a subfolder named
        // after its id. Node b therefore can't find a's rooms on disk and has to go through the
        // store.
        folder = redis.Folder() + "/nodes";
        a = std::make_unique<Node>("node-1", redis.Url(), folder, clock);
        b = std::make_unique<Node>("node-2", redis.Url(), folder, clock);
    }

    // Client 1 makes a room on node a for two people; client 2 takes the other seat; client 1 starts.
    std::string MakeRoom() {
        // Goes only as far as the maker's own seat and returns the code from client 1's "joined".
        // The second person and the start are left to the tests that need them.
        online::CreateRoom create;
        create.seats = {{0, false, ""}, {2, false, ""}};
        create.computerDelayMs = 0;
        a->lobby->Connected(1, "127.0.0.1");
        a->lobby->Received(1, create);
        a->lobby->Flush();
        auto joined = a->inbox->Of(1, "joined");
        EXPECT_EQ(joined.size(), 1u);
        return joined.empty() ? "" : joined.back()["code"].get<std::string>();
    }
    // Every accepted entry of the room, as the store holds it.
    size_t StreamLength(const std::string& code) {
        // The link uses the real clock, as the driven one does not advance by itself. No reply
        // counts as 0, so a 0 can also mean that the store was not reached.
        cluster::RedisConnection link(*cluster::RedisUrl::Parse(redis.Url()), plain, nullptr);
        auto reply = link.Command({"XLEN", cluster::RoomKeys(code).stream});
        return reply ? static_cast<size_t>(reply->integer) : 0;
    }
    // Deleting the key has the effect of the lease running out, without the wait.
    void ExpireLease(const std::string& code) {
        cluster::RedisConnection link(*cluster::RedisUrl::Parse(redis.Url()), plain, nullptr);
        ASSERT_TRUE(link.Command({"DEL", cluster::RoomKeys(code).lease}));
    }
    // Steps the one person whose turn it is on `node` through `count` intents.
    void Play(Node& node, const std::map<int32_t, ClientId>& seatOf, const std::string& code, int count) {
        for (int i = 0; i < count; ++i) {
            clock.now += 100;  // a person's pace, well inside the intents a second allowed
            Room* room = node.lobby->Find(code);
            ASSERT_TRUE(room);
            if (room->Over()) return;
            const auto& st = room->Journal().State();
            // The map is keyed by colour, not by seat number: at this table seat 1 has colour 2. A
            // colour missing from the map makes at() throw.
            const ClientId c = seatOf.at(st.ColorOf(st.seat));
            if (st.pips == 0) {
                node.lobby->Received(c, online::RollDie{});
            } else {
                auto moves = match::model::MatchModel::LegalMoves(st, room->Journal().Rules());
                node.lobby->Received(c, online::MovePiece{moves[0]});
            }
            // Flushing after each intent puts its entry in the store before the next one is
            // played, so tests can count entries by intents.
            node.lobby->Flush();
        }
    }

    cluster::test::RedisServer redis;
    cluster::SteadyClock plain;
    DrivenClock clock;
    std::string folder;
    std::unique_ptr<Node> a, b;
};

TEST_F(ClusterLobbyTest, AClientAtAnotherNodeIsSentToTheRoomsNode) {
    const std::string code = MakeRoom();
    b->lobby->Connected(2, "127.0.0.1");
    b->lobby->Received(2, online::JoinRoom{code, "Bo", std::nullopt});
    b->lobby->Flush();
    auto moved = b->inbox->Of(2, "moved");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]["code"], code);
    EXPECT_EQ(moved[0]["url"], "ws://127.0.0.1:7100/play");
    // Sending the client on must not open the room at node b as well, or two nodes would hold it.
    EXPECT_EQ(b->lobby->RoomCount(), 0u);
    EXPECT_TRUE(b->inbox->Of(2, "joined").empty());
}

TEST_F(ClusterLobbyTest, AKilledNodesRoomIsTakenOverFromItsStreamAndPlaysOn) {
    const std::string code = MakeRoom();
    a->lobby->Connected(2, "127.0.0.1");
    a->lobby->Received(2, online::JoinRoom{code, "Bo", std::nullopt});
    a->lobby->Flush();
    a->lobby->Received(1, online::StartMatch{});
    a->lobby->Flush();
    const std::string maker = a->inbox->Of(1, "joined").back()["token"];
    const std::string second = a->inbox->Of(2, "joined").back()["token"];
    {
        // Any node can check a token against the store, which holds its hash only.
        cluster::RedisConnection link(*cluster::RedisUrl::Parse(redis.Url()), plain, nullptr);
        cluster::SeatTokens seats(link);
        // Find gives the seat's index, so the person with colour 2 is found at seat 1.
        EXPECT_EQ(seats.Find(code, second).seat, 1);
        EXPECT_EQ(seats.Find(code, maker).seat, 0);
        auto all = link.Command({"HGETALL", cluster::RoomKeys(code).seats});
        ASSERT_TRUE(all);
        // HGETALL returns fields and values in turn, so this covers both: the token itself may
        // appear in neither.
        for (const auto& field : all->elements) EXPECT_NE(field.text, second);
    }
    Play(*a, {{0, 1}, {2, 2}}, code, 30);
    const auto before = a->lobby->Find(code)->Journal().State();
    const uint64_t lastSeq = a->inbox->Of(1, "outcome").back()["seq"];
    const size_t written = StreamLength(code);
    // The 30 intents come on top of the entries from before play, such as the head and the seats.
    ASSERT_GT(written, 30u);

    a.reset();  // killed: nothing released, nothing said
    // While node a's lease stands, node b sends clients there, as the test above shows. It can
    // take the room only once the lease is gone.
    ExpireLease(code);
    b->lobby->Connected(7, "127.0.0.1");
    // The client number is new; the token alone ties this connection to the second seat.
    b->lobby->Received(7, online::RejoinRoom{code, second});
    b->lobby->Flush();
    Room* room = b->lobby->Find(code);
    ASSERT_TRUE(room);
    const auto after = room->Journal().State();
    EXPECT_EQ(after.seat, before.seat);
    EXPECT_EQ(after.pips, before.pips);
    EXPECT_EQ(b->inbox->Of(7, "joined").size(), 1u);
    EXPECT_EQ(b->inbox->Of(7, "state").back()["seq"], lastSeq);
    bool logged = false;
    // Node a held the room first, so the takeover is epoch 2. The line is matched by its beginning
    // only.
    for (const auto& line : b->log) logged |= line.find("lease take room=" + code + " node=node-2 epoch=2") == 0;
    EXPECT_TRUE(logged);

    b->lobby->Connected(8, "127.0.0.1");
    b->lobby->Received(8, online::RejoinRoom{code, maker});
    b->lobby->Flush();
    // The seats now answer to the new connections: colour 0 to client 8 with the maker's token,
    // colour 2 to client 7.
    Play(*b, {{0, 8}, {2, 7}}, code, 10);
    EXPECT_EQ(StreamLength(code), written + 10);
    // The first outcome heard after the takeover continues the old numbering, so none is repeated
    // or left out.
    EXPECT_EQ(b->inbox->Of(8, "outcome").front()["seq"], lastSeq + 1);
}

TEST_F(ClusterLobbyTest, PlayPausesWhileTheStoreIsAwayAndGoesOnWithNothingTwice) {
    const std::string code = MakeRoom();
    a->lobby->Connected(2, "127.0.0.1");
    a->lobby->Received(2, online::JoinRoom{code, "Bo", std::nullopt});
    a->lobby->Flush();
    a->lobby->Received(1, online::StartMatch{});
    a->lobby->Flush();
    Play(*a, {{0, 1}, {2, 2}}, code, 10);
    const size_t written = StreamLength(code);

    redis.Stop();
    const size_t heard = a->inbox->Of(1, "outcome").size();
    Play(*a, {{0, 1}, {2, 2}}, code, 1);  // played, but its outcome waits for the store
    EXPECT_EQ(a->inbox->Of(1, "outcome").size(), heard);
    // The failed write alone is not what the test relies on; the pause is checked after this tick.
    a->lobby->Tick();
    EXPECT_TRUE(a->lobby->Paused());
    EXPECT_EQ(a->inbox->Of(1, "paused").size(), 1u);
    EXPECT_EQ(a->inbox->Of(2, "paused").size(), 1u);
    // Taken after the one intent that was played but not yet written, so it already includes it.
    // The three intents that follow must leave it as it is.
    const auto state = a->lobby->Find(code)->Journal().State();
    Play(*a, {{0, 1}, {2, 2}}, code, 3);
    EXPECT_EQ(a->lobby->Find(code)->Journal().State().pips, state.pips);
    EXPECT_EQ(a->lobby->Find(code)->Journal().State().seat, state.seat);
    for (ClientId c : {ClientId{1}, ClientId{2}}) {
        a->lobby->Received(c, online::RollDie{});
        ASSERT_FALSE(a->inbox->Of(c, "error").empty());
        EXPECT_EQ(a->inbox->Of(c, "error").back()["code"], "internal");
    }
    // Away past the lease: no one else took the room, so node a takes it again, writes what waited, plays on.
    clock.now += 20'000;
    a->lobby->Tick();
    ASSERT_TRUE(redis.Start());
    clock.now += 2'000;
    a->lobby->Tick();
    EXPECT_FALSE(a->lobby->Paused());
    EXPECT_EQ(a->inbox->Of(1, "resumed").size(), 1u);
    ASSERT_TRUE(a->lobby->Find(code));
    // Four intents were sent while the store was away, but only the first was accepted. It is
    // written once, and its outcome then goes out once.
    EXPECT_EQ(StreamLength(code), written + 1);
    EXPECT_EQ(a->inbox->Of(1, "outcome").size(), heard + 1);
    Play(*a, {{0, 1}, {2, 2}}, code, 5);
    // One entry that waited and five new ones make six.
    EXPECT_EQ(StreamLength(code), written + 6);
}

// The entries of many rooms go to the store in one round trip; their outcomes go out only after it.
TEST_F(ClusterLobbyTest, OneFlushWritesEveryRoomsEntriesBeforeTheirOutcomes) {
    std::vector<std::string> codes;
    for (ClientId c = 11; c <= 13; ++c) {
        online::CreateRoom create;
        create.seats = {{0, false, ""}, {2, true, "easy"}};
        a->lobby->Connected(c, "127.0.0.1");
        a->lobby->Received(c, create);
        EXPECT_TRUE(a->inbox->Of(c, "joined").empty());  // waits for the store
        EXPECT_TRUE(a->lobby->NeedsFlush());
    }
    // The counter runs from the node's start, so only the difference belongs to this flush.
    const uint64_t trips = a->cluster->RoundTrips();
    a->lobby->Flush();
    // The number does not grow with the rooms: three rooms written one by one would need six
    // trips.
    EXPECT_EQ(a->cluster->RoundTrips() - trips, 2u);  // the entries, then the seats' hashes
    for (ClientId c = 11; c <= 13; ++c) {
        ASSERT_EQ(a->inbox->Of(c, "joined").size(), 1u);
        const std::string code = a->inbox->Of(c, "joined")[0]["code"];
        // The second seat is the computer's and adds no entry of its own.
        EXPECT_EQ(StreamLength(code), 2u);  // the head and the seat
    }
    EXPECT_FALSE(a->lobby->NeedsFlush());
}

TEST_F(ClusterLobbyTest, WhileTheStoreIsAwayNoRoomIsMade) {
    redis.Stop();
    a->lobby->Tick();
    online::CreateRoom create;
    create.seats = {{0, false, ""}, {2, false, ""}};
    a->lobby->Connected(1, "127.0.0.1");
    a->lobby->Received(1, create);
    a->lobby->Flush();
    EXPECT_EQ(a->lobby->RoomCount(), 0u);
    ASSERT_FALSE(a->inbox->Of(1, "error").empty());
    EXPECT_EQ(a->inbox->Of(1, "error").back()["code"], "internal");
}

TEST_F(ClusterLobbyTest, AStoppedNodeLetsItsRoomsGoAtOnce) {
    const std::string code = MakeRoom();
    const std::string token = a->inbox->Of(1, "joined").back()["token"];
    // Unlike the killed node above, this one gives up its leases while stopping. That is why no
    // lease is deleted here before node b takes the room.
    a->lobby->Shutdown("stopping");
    b->lobby->Connected(3, "127.0.0.1");
    b->lobby->Received(3, online::RejoinRoom{code, token});
    b->lobby->Flush();
    EXPECT_TRUE(b->lobby->Find(code));
    EXPECT_EQ(b->inbox->Of(3, "joined").size(), 1u);
}

}  // namespace
}  // namespace server
