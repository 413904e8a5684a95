/*
 * Exercises the desktop WebSocket client from reading a URL up to a match between two players on a
 * real server. The lower tests open a WebSocketClient and use WaitFor to collect its events until
 * the wanted kind arrives. The match test works a level higher: each Player owns an OnlineLink
 * over a ClientTextSocket, and nothing moves unless Pump is called again and again, which takes in
 * news and answers when it is that player's turn. ServerProcess supplies the server and a
 * temporary folder.
 */
#include "net/WebSocketClient.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "ServerProcess.hpp"
#include "core/services/OnlineLink.hpp"
#include "net/ClientTextSocket.hpp"

namespace net {
namespace {

using Link = online::RoomClient::Link;

// One URL and what Parse must make of it. The fields after `ok` count only when the URL is
// accepted.
struct UrlCase {
    const char* url;
    bool ok;
    bool tls;
    const char* host;
    const char* port;
    const char* target;
};

// A missing port becomes 443 for wss and 80 for ws, a missing path becomes "/", and the brackets
// of an IPv6 host are dropped. Ports outside 1 to 65535, ports with letters, user names, empty
// hosts, and spaces or line breaks are refused.
TEST(WebSocketClientTest, UrlsAreReadOrRefused) {
    const std::vector<UrlCase> cases = {
        {"ws://127.0.0.1:7777/play", true, false, "127.0.0.1", "7777", "/play"},
        {"wss://rooms.example.org/play", true, true, "rooms.example.org", "443", "/play"},
        {"ws://rooms.example.org", true, false, "rooms.example.org", "80", "/"},
        {"ws://[::1]:9000/play", true, false, "::1", "9000", "/play"},
        {"http://127.0.0.1/play", false, false, "", "", ""},
        {"ws://", false, false, "", "", ""},
        {"ws://:80/play", false, false, "", "", ""},
        {"ws://user:secret@host/play", false, false, "", "", ""},
        {"ws://host:99999/play", false, false, "", "", ""},
        {"ws://host:0/play", false, false, "", "", ""},
        {"ws://host:12ab/play", false, false, "", "", ""},
        {"ws://ho st/play", false, false, "", "", ""},
        {"ws://host/pl\nay", false, false, "", "", ""},
    };
    for (const UrlCase& c : cases) {
        const auto u = WebSocketClient::Parse(c.url);
        ASSERT_EQ(u.has_value(), c.ok) << c.url;
        if (!u) continue;
        EXPECT_EQ(u->tls, c.tls) << c.url;
        EXPECT_EQ(u->host, c.host) << c.url;
        EXPECT_EQ(u->port, c.port) << c.url;
        EXPECT_EQ(u->target, c.target) << c.url;
    }
}

// Returns all events up to and including the first of the wanted kind; later ones from the same
// batch are dropped. After 10 s it returns what it has, possibly nothing, so callers must check
// that the list is not empty and, where it matters, the kind of the last event.
std::vector<WebSocketClient::Event> WaitFor(WebSocketClient& client, WebSocketClient::Event::Kind kind) {
    std::vector<WebSocketClient::Event> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& e : client.Wait(100)) {
            seen.push_back(e);
            if (e.kind == kind) return seen;
        }
    }
    return seen;
}

// No server on the port: one Closed event that says so, soon, and nothing else.
TEST(WebSocketClientTest, NoServerOnThePortGivesOneClosedEvent) {
    WebSocketClient client;
    client.Open("ws://127.0.0.1:1/play");
    const auto seen = WaitFor(client, WebSocketClient::Event::Kind::Closed);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, WebSocketClient::Event::Kind::Closed);
    EXPECT_EQ(seen[0].text, "the server cannot be reached");
    client.Open("no scheme here");
    // A single Poll is enough: a URL that cannot be read is refused at once, with no connection to
    // wait for. The same client is used again after its first failure.
    const auto refused = client.Poll();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, WebSocketClient::Event::Kind::Closed);
}

// wss:// against a server with a certificate of its own: refused until that certificate is trusted, then a room
// is watched over TLS like over plain TCP.
TEST(WebSocketClientTest, TlsIsCheckedAgainstTheTrustedCertificates) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    // Never started; its constructor makes the folder and its destructor removes it. Declared
    // before the real server, it is destroyed after it, so the certificate and key last as long as
    // the server does.
    test::ServerProcess keys(LUDO_SERVER_BINARY);  // only for its folder
    const std::string cert = keys.Folder() + "/cert.pem", key = keys.Folder() + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    test::ServerProcess server(LUDO_SERVER_BINARY, {"--tls-cert", cert, "--tls-key", key});
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_EQ(server.Url().rfind("wss://", 0), 0u);

    WebSocketClient stranger;
    stranger.Open(server.Url());
    const auto refused = WaitFor(stranger, WebSocketClient::Event::Kind::Closed);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back().text, "the server's certificate was not accepted");

    WebSocketClient client;
    ASSERT_TRUE(client.Trust(cert, error)) << error;
    // A file that cannot be read must fail without undoing the certificate accepted just before:
    // the connection below still has to open.
    EXPECT_FALSE(client.Trust(keys.Folder() + "/missing.pem", error));
    client.Open(server.Url());
    const auto opened = WaitFor(client, WebSocketClient::Event::Kind::Opened);
    ASSERT_FALSE(opened.empty());
    ASSERT_EQ(opened.back().kind, WebSocketClient::Event::Kind::Opened) << opened.back().text;
    // A fresh server has no rooms, so the no-room answer proves that text travels both ways over
    // TLS.
    client.Send(R"({"v":1,"type":"watch","code":"K7QX2M"})");
    const auto answer = WaitFor(client, WebSocketClient::Event::Kind::Message);
    ASSERT_FALSE(answer.empty());
    EXPECT_NE(answer.back().text.find("no-room"), std::string::npos) << answer.back().text;
}

// One player of the test: acts on its own seat's turn, once per step of the match.
struct Player {
    core::OnlineLink link{core::OnlineLink::Options{}, std::make_unique<ClientTextSocket>()};
    // No step has this number, so the player can act on the first one it sees, even step 0. In the
    // same way, -1000 below keeps the 60 ms pause from holding back the first action.
    uint64_t actedAt = UINT64_MAX;
    int64_t actedMs = -1000;
    std::vector<std::string> sentences;

    // At a person's brisk pace: the server allows 20 messages a second on a connection.
    void Pump(int64_t now) {
        link.Pump(now);
        for (auto& e : link.TakeEvents())
            if (e.kind == online::ClientEvent::Kind::Error) sentences.push_back(e.sentence);
        const auto& room = link.Client().Room();
        const auto me = link.Client().MyColor();
        // Acts only in a running match on its own colour's turn; before that, the room or the
        // colour may not be known yet.
        if (!room || !me || room->phase != "playing" || room->match.color != *me) return;
        // LastSeq moves on only when news arrives, so a player waits for the result of its action
        // and does not send it twice. With 60 ms between actions it sends at most about 17 a
        // second, below the limit of 20.
        if (actedAt == link.Client().LastSeq() || now - actedMs < 60) return;
        actedAt = link.Client().LastSeq();
        actedMs = now;
        // No pips means that the die is still to be rolled. After a roll the first allowed move is
        // taken; with none, nothing is sent and the player waits for the next step.
        if (room->match.pips == 0)
            link.Send(online::RollDie{});
        else if (!room->match.moves.empty())
            link.Send(online::MovePiece{room->match.moves.front()});
    }
};

// Two desktop clients on a real ludo-server on 127.0.0.1: a room made, joined by its code, started and played
// for a while; both mirrors agree with each other move by move. Bounded: 60 s at most, 60 outcomes.
TEST(WebSocketClientTest, TwoClientsPlayARoomOnARealServer) {
    test::ServerProcess server(LUDO_SERVER_BINARY);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    Player ann, bob;
    ann.link.SetServer(server.Url());
    // Bob gets the http form of the same address on purpose: the link must accept it as well as
    // Ann's ws URL.
    bob.link.SetServer("http://127.0.0.1:" + std::to_string(server.Port()));
    online::CreateRoom setup;
    setup.seats = {{0, false, ""}, {2, false, ""}};
    setup.turnSeconds = 60;
    setup.name = "Ann";
    ann.link.Create(setup);

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    bool joined = false, started = false;
    // The smaller of the two numbers decides, so the loop goes on until both clients have seen 60
    // outcomes, not just the faster one.
    while (elapsed() < 60000 && std::min(ann.link.Client().LastSeq(), bob.link.Client().LastSeq()) < 60) {
        const int64_t now = elapsed();
        ann.Pump(now);
        bob.Pump(now);
        // The code exists only once the server has answered Ann's request, so Bob's join has to
        // wait for it. The flag keeps it from being sent again in later rounds.
        if (!joined && !ann.link.Client().Code().empty()) {
            bob.link.Join({ann.link.Client().Code(), "Bob", std::nullopt});
            joined = true;
        }
        const auto& room = ann.link.Client().Room();
        // Seat 1 is the one left for Bob; the match is started once, after the server reports it
        // as taken.
        if (!started && room && room->seats.size() == 2 && room->seats[1].taken) {
            ann.link.Send(online::StartMatch{});
            started = true;
        }
        if (room && room->phase == "over") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ann.sentences.empty()) << ann.sentences.front();
    EXPECT_TRUE(bob.sentences.empty()) << bob.sentences.front();
    ASSERT_GE(ann.link.Client().LastSeq(), 60u);
    // Both hold the same board at the same number once the last outcome reached both.
    for (int i = 0; i < 200 && ann.link.Client().LastSeq() != bob.link.Client().LastSeq(); ++i) {
        // Pumps the links and not the players: news still comes in but no new move is made, so the
        // slower client can catch up. The wait is at most 200 rounds of 5 ms, about a second.
        ann.link.Pump(elapsed());
        bob.link.Pump(elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ann.link.Client().LastSeq(), bob.link.Client().LastSeq());
    EXPECT_EQ(ann.link.Client().Room()->match.steps, bob.link.Client().Room()->match.steps);
    EXPECT_EQ(ann.link.Client().MyColor(), std::optional<int32_t>(0));
    EXPECT_EQ(bob.link.Client().MyColor(), std::optional<int32_t>(2));
    EXPECT_EQ(ann.link.Client().LinkState(), Link::Open);

    // The server stops: the clients hear why and go on trying to come back, with backoff.
    server.Stop();
    // The closing is noticed only while pumping, so Ann's link is pumped until it leaves the open
    // state, for about a second at most.
    for (int i = 0; i < 200 && ann.link.Client().LinkState() == Link::Open; ++i) {
        ann.link.Pump(elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ann.link.Client().LinkState(), Link::Reconnecting);
}

}  // namespace
}  // namespace net
