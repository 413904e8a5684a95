#include <gtest/gtest.h>

#include "ClusterFixture.hpp"
#include "cluster/SeatTokens.hpp"

namespace cluster::test {
namespace {

using Result = SeatTokens::Check::Result;

class SeatTokensTest : public ClusterFixture {
protected:
    std::unique_ptr<RedisConnection> link = Connect();
    SeatTokens tokens{*link};
};

TEST(TokenHash, IsTheSha256OfTheTokenAfterItsPrefix) {
    EXPECT_EQ(TokenHash("abc"), "3d7885c037c505ebae54e58a68f54b450035daf26a921af0e18e254c39a7e962");
}

TEST_F(SeatTokensTest, AnyNodeFindsTheSeatOfATokenAndOnlyThatSeat) {
    ASSERT_TRUE(tokens.Store("TABLE2", 0, "3f9a1c0e5b7d2a4c6e8f0a1b2c3d4e5f"));
    ASSERT_TRUE(tokens.Store("TABLE2", 2, "0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
    ASSERT_TRUE(tokens.Store("TABLE3", 1, "ffeeddccbbaa99887766554433221100"));
    auto otherNode = Connect();
    SeatTokens seen(*otherNode);
    struct Case {
        const char* name;
        const char* code;
        const char* token;
        Result result;
        int seat;
    };
    const Case cases[] = {
        {"first seat", "TABLE2", "3f9a1c0e5b7d2a4c6e8f0a1b2c3d4e5f", Result::Seat, 0},
        {"third seat", "TABLE2", "0a1b2c3d4e5f60718293a4b5c6d7e8f9", Result::Seat, 2},
        {"another room's token", "TABLE2", "ffeeddccbbaa99887766554433221100", Result::NoSeat, -1},
        {"a token one character off", "TABLE2", "3f9a1c0e5b7d2a4c6e8f0a1b2c3d4e5e", Result::NoSeat, -1},
        {"empty token", "TABLE2", "", Result::NoSeat, -1},
        {"a room with no seats", "EMPTY2", "3f9a1c0e5b7d2a4c6e8f0a1b2c3d4e5f", Result::NoSeat, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = seen.Find(c.code, c.token);
        EXPECT_EQ(found.result, c.result);
        EXPECT_EQ(found.seat, c.seat);
    }
}

TEST_F(SeatTokensTest, TheStoreNeverHoldsATokenItself) {
    const std::string token = "5e5e5e5e0d0d0d0d7a7a7a7a1f1f1f1f";
    ASSERT_TRUE(tokens.Store("TABLE4", 1, token));
    auto dump = link->Command({"DUMP", "ludo:{TABLE4}:seats"});
    ASSERT_TRUE(dump && dump->IsString());
    EXPECT_EQ(dump->text.find(token), std::string::npos);
    auto all = link->Command({"HGETALL", "ludo:{TABLE4}:seats"});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->elements.size(), 2u);
    EXPECT_EQ(all->elements[1].text, TokenHash(token));
}

TEST_F(SeatTokensTest, ASeatFreedOpensToNoToken) {
    const std::string token = "99887766554433221100ffeeddccbbaa";
    ASSERT_TRUE(tokens.StoreHash("TABLE6", 3, TokenHash(token)));
    EXPECT_EQ(tokens.Find("TABLE6", token).seat, 3);
    ASSERT_TRUE(tokens.StoreHash("TABLE6", 3, ""));
    EXPECT_EQ(tokens.Find("TABLE6", token).result, Result::NoSeat);
}

TEST_F(SeatTokensTest, WithTheStoreAwayATokenIsNeitherAcceptedNorRefused) {
    ASSERT_TRUE(tokens.Store("TABLE5", 0, "00112233445566778899aabbccddeeff"));
    redis.Stop();
    EXPECT_EQ(tokens.Find("TABLE5", "00112233445566778899aabbccddeeff").result, Result::Unavailable);
    EXPECT_FALSE(tokens.Store("TABLE5", 1, "ffeeddccbbaa99887766554433221100"));
}

}  // namespace
}  // namespace cluster::test
