#include "core/services/OnlineLink.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "online/ProtocolCodec.hpp"
#include "support/TestEngine.hpp"

namespace core {
namespace {

using Codec = online::ProtocolCodec;
const std::string Token = "0123456789abcdef0123456789abcdef";

// A socket that records what the link does with it; the test plays the server through `incoming`.
struct FakeSocket final : engine::TextSocket {
    struct Log {
        std::vector<std::string> calls;  // "open URL", "send TEXT", "close"
        std::vector<Event> incoming;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    void Open(const std::string& url) override { log->calls.push_back("open " + url); }
    void Send(const std::string& text) override { log->calls.push_back("send " + text); }
    void Close() override { log->calls.push_back("close"); }
    std::vector<Event> Poll() override { return std::exchange(log->incoming, {}); }
};

struct Fixture {
    testing_support::TempDir dir;
    std::shared_ptr<FakeSocket::Log> log;
    std::unique_ptr<OnlineLink> link;
    int64_t now = 0;

    Fixture() { Make(); }
    void Make() {
        auto socket = std::make_unique<FakeSocket>();
        log = socket->log;
        link = std::make_unique<OnlineLink>(OnlineLink::Options{{}, dir.Path() / "online"}, std::move(socket));
    }
    void Server(engine::TextSocket::Event::Kind kind, std::string text = {}) {
        log->incoming.push_back({kind, std::move(text)});
        link->Pump(now += 10);
    }
    template <typename M>
    void Say(const M& m) {
        Server(engine::TextSocket::Event::Kind::Message, Codec::Encode(m));
    }
    std::optional<std::string> Kept() const {
        return engine::SessionSecrets(dir.Path() / "online").Load("online-seat");
    }
};

// The seat's token is kept (for a reload or a restart) while its room is in play, and gone when it ends.
TEST(OnlineLinkTest, TheSeatIsKeptWhileInPlayAndResumedAfterARestart) {
    Fixture f;
    f.link->SetServer("http://127.0.0.1:7777");
    EXPECT_EQ(f.link->Server(), "ws://127.0.0.1:7777/play");
    f.link->Join({"K7QX2M", "Ann", std::nullopt});
    f.link->Pump(0);
    ASSERT_EQ(f.log->calls.at(0), "open ws://127.0.0.1:7777/play");
    f.Server(engine::TextSocket::Event::Kind::Opened);
    EXPECT_EQ(f.log->calls.at(1).rfind("send {", 0), 0u);
    f.Say(online::Joined{"K7QX2M", 0, Token});
    EXPECT_EQ(f.Kept(), std::optional<std::string>("ws://127.0.0.1:7777/play\nK7QX2M\n" + Token));

    // A restart: a new link finds the seat and rejoins it on the same server.
    f.Make();
    ASSERT_TRUE(f.link->Resume());
    f.link->Pump(f.now);
    f.Server(engine::TextSocket::Event::Kind::Opened);
    ASSERT_EQ(f.log->calls.size(), 2u);
    EXPECT_EQ(f.log->calls[0], "open ws://127.0.0.1:7777/play");
    const auto rejoin = Codec::Decode(f.log->calls[1].substr(5));
    ASSERT_TRUE(rejoin.message.has_value());
    EXPECT_EQ(std::get<online::RejoinRoom>(*rejoin.message).token, Token);

    f.Say(online::Joined{"K7QX2M", 0, ""});
    f.Say(online::MatchEnd{"won", 0, "1", "2", "3"});
    EXPECT_FALSE(f.Kept().has_value()) << "the room is over: nothing to come back to";
}

// Leaving sends `leave` before the socket closes, and forgets the seat.
TEST(OnlineLinkTest, LeavingSendsLeaveThenClosesAndForgets) {
    Fixture f;
    f.link->SetServer("ws://127.0.0.1:7777/play");
    f.link->Join({"K7QX2M", "Ann", std::nullopt});
    f.link->Pump(0);
    f.Server(engine::TextSocket::Event::Kind::Opened);
    f.Say(online::Joined{"K7QX2M", 0, Token});
    ASSERT_TRUE(f.Kept().has_value());
    f.log->calls.clear();
    f.link->Leave();
    f.link->Pump(f.now);
    ASSERT_EQ(f.log->calls.size(), 2u);
    EXPECT_EQ(f.log->calls[0], R"(send {"type":"leave","v":1})");
    EXPECT_EQ(f.log->calls[1], "close");
    EXPECT_FALSE(f.Kept().has_value());
}

// Addresses that are not a server's, and a kept seat that does not hold up, lead nowhere.
TEST(OnlineLinkTest, BadAddressesAndBadKeptSeatsAreRefused) {
    for (const char* url : {"ftp://host/play", "ws://", "ws://host/play?token=abc", "ws://ho st/play", "javascript:x"})
        EXPECT_FALSE(OnlineLink::SocketUrl(url).has_value()) << url;
    Fixture f;
    std::string error;
    engine::SessionSecrets secrets(f.dir.Path() / "online");
    ASSERT_TRUE(secrets.Save("online-seat", "no lines here", error));
    EXPECT_FALSE(f.link->Resume());
    EXPECT_FALSE(f.Kept().has_value());
    ASSERT_TRUE(secrets.Save("online-seat", "file:///x\nK7QX2M\n" + Token, error));
    EXPECT_FALSE(f.link->Resume());
    f.link->Join({"K7QX2M", "Ann", std::nullopt});
    const auto events = f.link->TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sentence, "No server is set for online play.");
}

// Without a folder of its own the seat is kept in the engine's data folder.
TEST(OnlineLinkTest, TheSeatGoesToTheEnginesDataFolderByDefault) {
    testing_support::TestEngine engine;
    auto socket = std::make_unique<FakeSocket>();
    auto log = socket->log;
    OnlineLink link({}, std::move(socket));
    link.SetServer("ws://127.0.0.1:7777/play");
    link.Join({"K7QX2M", "Ann", std::nullopt});
    link.Pump(0);
    log->incoming.push_back({engine::TextSocket::Event::Kind::Opened, {}});
    link.Pump(1);
    log->incoming.push_back(
        {engine::TextSocket::Event::Kind::Message, Codec::Encode(online::Joined{"K7QX2M", 0, Token})});
    link.Pump(2);
    EXPECT_TRUE(std::filesystem::exists(engine.DataDir() / "online" / "online-seat"));
}

// Attached to the engine, the link pumps itself from the frame clock while it has a room to reach.
TEST(OnlineLinkTest, AttachedItPumpsFromTheEnginesClock) {
    testing_support::TestEngine engine;
    Fixture f;
    f.link->SetServer("ws://127.0.0.1:7777/play");
    f.link->Attach(*engine);
    f.link->Watch("K7QX2M");
    engine.Run(0.1);
    ASSERT_FALSE(f.log->calls.empty());
    EXPECT_EQ(f.log->calls[0], "open ws://127.0.0.1:7777/play");
    f.log->incoming.push_back({engine::TextSocket::Event::Kind::Opened, {}});
    engine.Run(0.1);
    ASSERT_EQ(f.log->calls.size(), 2u);
    EXPECT_EQ(f.log->calls[1], R"(send {"code":"K7QX2M","type":"watch","v":1})");
}

}  // namespace
}  // namespace core
