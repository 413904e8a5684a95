#include <gtest/gtest.h>

#include "ClusterFixture.hpp"
#include "cluster/ClusterKeys.hpp"
#include "cluster/RoomLeases.hpp"
#include "cluster/RoomStream.hpp"

namespace cluster::test {
namespace {

class RoomLeasesTest : public ClusterFixture {
protected:
    std::unique_ptr<RedisConnection> linkA = Connect();
    std::unique_ptr<RedisConnection> linkB = Connect();
    RoomLeases a{*linkA, clock, "node-a", [this](std::string_view l) { lines.emplace_back(l); }};
    RoomLeases b{*linkB, clock, "node-b", [this](std::string_view l) { lines.emplace_back(l); }};

    // What the store does when a lease's time to live runs out.
    void Expire(const std::string& code) { ASSERT_TRUE(linkA->Command({"DEL", RoomKeys(code).lease})); }
};

TEST_F(RoomLeasesTest, OneNodeHoldsARoomAndTheOthersAreToldWhich) {
    EXPECT_EQ(a.Take("QX7K2M").result, LeaseTake::Result::Taken);
    LeaseTake other = b.Take("QX7K2M");
    EXPECT_EQ(other.result, LeaseTake::Result::Held);
    EXPECT_EQ(other.owner, "node-a");
    EXPECT_EQ(b.Owner("QX7K2M"), "node-a");
    EXPECT_TRUE(a.Holds("QX7K2M"));
    EXPECT_FALSE(b.Holds("QX7K2M"));
    EXPECT_TRUE(Logged("lease take room=QX7K2M node=node-a epoch=1"));
}

TEST_F(RoomLeasesTest, AnExpiredLeaseIsTakenOverAndTheOldOwnerCanNeitherWriteNorRelease) {
    ASSERT_EQ(a.Take("HN4RT8").result, LeaseTake::Result::Taken);
    std::string oldFence = a.FenceOf("HN4RT8");
    Expire("HN4RT8");
    ASSERT_EQ(b.Take("HN4RT8").result, LeaseTake::Result::Taken);
    EXPECT_EQ(b.EpochOf("HN4RT8"), 2u);

    RoomStream stream(*linkA);
    auto written = stream.Append({{"HN4RT8", oldFence, 1, {"roll"}}});
    EXPECT_EQ(written[0].result, AppendResult::Result::Fenced);

    clock.Advance(a.TtlMs() / 3);
    EXPECT_EQ(a.Tick(), std::vector<std::string>{"HN4RT8"});
    EXPECT_FALSE(a.Holds("HN4RT8"));
    EXPECT_TRUE(Logged("lease lost room=HN4RT8 node=node-a epoch=1"));
    a.Release("HN4RT8");  // forgotten already: nothing sent
    EXPECT_EQ(b.Owner("HN4RT8"), "node-b");
}

TEST_F(RoomLeasesTest, ReleaseDeletesOnlyALeaseThatIsStillOurs) {
    ASSERT_EQ(a.Take("PW3ZC9").result, LeaseTake::Result::Taken);
    RoomLeases stale(*linkA, clock, "node-a", nullptr);
    ASSERT_EQ(stale.Take("PW3ZC9").result, LeaseTake::Result::Taken);  // node-a restarted: a new epoch
    Expire("PW3ZC9");
    ASSERT_EQ(b.Take("PW3ZC9").result, LeaseTake::Result::Taken);
    a.Release("PW3ZC9");
    stale.Release("PW3ZC9");
    EXPECT_EQ(b.Owner("PW3ZC9"), "node-b");
}

TEST_F(RoomLeasesTest, RenewalsKeepTheLeaseAndArePipelined) {
    for (const char* code : {"AAAAA2", "AAAAA3", "AAAAA4"}) ASSERT_EQ(a.Take(code).result, LeaseTake::Result::Taken);
    uint64_t trips = linkA->RoundTrips();
    for (int i = 0; i < 6; ++i) {
        clock.Advance(a.TtlMs() / 3);
        EXPECT_TRUE(a.Tick().empty());
    }
    EXPECT_TRUE(a.Holds("AAAAA3"));
    EXPECT_EQ(linkA->RoundTrips() - trips, 6u);  // one a renewal round, whatever the number of rooms
    auto ttl = linkA->Command({"PTTL", RoomKeys("AAAAA3").lease});
    ASSERT_TRUE(ttl);
    EXPECT_GT(ttl->integer, a.TtlMs() / 2);
    EXPECT_TRUE(Logged("lease renew room=AAAAA4 node=node-a epoch=1"));
}

TEST_F(RoomLeasesTest, WithTheStoreAwayALeaseStandsUntilItsDeadlineThenLapses) {
    ASSERT_EQ(a.Take("ZZ9YY8").result, LeaseTake::Result::Taken);
    redis.Stop();
    clock.Advance(a.TtlMs() / 3);
    EXPECT_TRUE(a.Tick().empty());
    EXPECT_TRUE(a.Holds("ZZ9YY8"));
    // The store's own time to live may run out from this moment on: the node stops acting just before.
    clock.Advance(a.TtlMs() - a.TtlMs() / 3 - a.TtlMs() / 20);
    EXPECT_FALSE(a.Holds("ZZ9YY8"));
    EXPECT_EQ(a.Tick(), std::vector<std::string>{"ZZ9YY8"});
    EXPECT_TRUE(Logged("lease lapsed room=ZZ9YY8 node=node-a epoch=1"));
    EXPECT_EQ(a.Take("ZZ9YY8").result, LeaseTake::Result::Unavailable);
}

}  // namespace
}  // namespace cluster::test
