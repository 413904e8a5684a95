#include <gtest/gtest.h>

#include "ClusterFixture.hpp"

namespace cluster::test {
namespace {

class RedisConnectionTest : public ClusterFixture {};

TEST_F(RedisConnectionTest, APipelineIsOneRoundTripWithRepliesInOrder) {
    auto link = Connect();
    auto replies = link->Pipeline({{"SET", "k", "v"}, {"INCR", "n"}, {"INCR", "n"}, {"GET", "k"}, {"GET", "none"}});
    ASSERT_TRUE(replies);
    ASSERT_EQ(replies->size(), 5u);
    EXPECT_EQ((*replies)[2].integer, 2);
    EXPECT_EQ((*replies)[3].text, "v");
    EXPECT_TRUE((*replies)[4].IsNil());
    EXPECT_EQ(link->RoundTrips(), 1u);
}

TEST_F(RedisConnectionTest, AStoreAwayFailsFastAndIsRetriedOnlyWhenDue) {
    auto link = Connect();
    ASSERT_TRUE(link->Command({"SET", "k", "kept"}));
    redis.Stop();
    EXPECT_FALSE(link->Command({"GET", "k"}));
    EXPECT_FALSE(link->Up());
    EXPECT_TRUE(Logged("redis down"));
    ASSERT_TRUE(redis.Start());
    // Back, but the pause before the next attempt has not passed on the clock.
    EXPECT_FALSE(link->Available());
    clock.Advance(100);
    auto reply = link->Command({"GET", "k"});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->text, "kept");  // the log synced on every write came back with the store
    EXPECT_TRUE(Logged("redis up"));
}

TEST_F(RedisConnectionTest, PausesGrowWhileTheStoreStaysAway) {
    auto link = Connect();
    ASSERT_TRUE(link->Available());
    redis.Stop();
    EXPECT_FALSE(link->Command({"PING"}));
    uint64_t before = link->ConnectAttempts();
    for (int waited = 0; waited < 10'000; waited += 50) {
        clock.Advance(50);
        EXPECT_FALSE(link->Available());
    }
    // Pauses of 100, 200, 400, 800, 1600, then 2000 ms: a handful of attempts in ten seconds, not two hundred.
    uint64_t attempts = link->ConnectAttempts() - before;
    EXPECT_GE(attempts, 5u);
    EXPECT_LE(attempts, 10u);
    ASSERT_TRUE(redis.Start());
    clock.Advance(2000);
    EXPECT_TRUE(link->Available());
}

TEST_F(RedisConnectionTest, AScriptTheStoreForgotIsLoadedAgain) {
    auto link = Connect();
    RedisScript script("return ARGV[1] .. '!'");
    link->Register(script);
    ASSERT_TRUE(link->Command({"PING"}));
    ASSERT_TRUE(link->Command({"SCRIPT", "FLUSH"}));
    auto reply = link->Command(script.Call({}, {"hello"}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->text, "hello!");
}

}  // namespace
}  // namespace cluster::test
