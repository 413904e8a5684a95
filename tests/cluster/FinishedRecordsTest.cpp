/*
 * Tests how a finished room is closed in a real Redis store. A room is first built up through the
 * classes that own its keys, then FinishedRecords::Keep stores the record, removes what only a
 * running room needs and puts an expiry on the rest. Keep needs the fence of the current lease, so
 * a node that has lost the room is turned away.
 */
#include <gtest/gtest.h>

#include "ClusterFixture.hpp"
#include "cluster/ClusterKeys.hpp"
#include "cluster/FinishedRecords.hpp"
#include "cluster/RoomCodes.hpp"
#include "cluster/RoomLeases.hpp"
#include "cluster/RoomStream.hpp"
#include "cluster/SeatTokens.hpp"

namespace cluster::test {
namespace {

// The order of the members matters: leases and records hold on to the connection, so link has to
// be constructed before them and destroyed after them.
class FinishedRecordsTest : public ClusterFixture {
protected:
    std::unique_ptr<RedisConnection> link = Connect();
    RoomLeases leases{*link, clock, "node-a", nullptr};
    FinishedRecords records{*link, 600};

    // Redis answers -1 for a key without an expiry and -2 for a missing key, so both fail the
    // lower limit in the test.
    long long Ttl(const std::string& key) { return link->Command({"TTL", key})->integer; }
};

TEST_F(FinishedRecordsTest, KeepingARecordClosesTheRoomAndEverythingOfItExpires) {
    RoomKeys keys("DONE22");
    ASSERT_EQ(RoomCodes(*link).Take("DONE22", "node-a"), RoomCodes::Claim::Claimed);
    ASSERT_EQ(leases.Take("DONE22").result, LeaseTake::Result::Taken);
    ASSERT_TRUE(SeatTokens(*link).Store("DONE22", 0, "00112233445566778899aabbccddeeff"));
    ASSERT_EQ(RoomStream(*link).Append({{"DONE22", leases.FenceOf("DONE22"), 1, {"start", "roll"}}})[0].result,
              AppendResult::Result::Written);

    EXPECT_EQ(records.Keep("DONE22", leases.FenceOf("DONE22"), "{\"record\":1}"), FinishedRecords::Kept::Kept);
    EXPECT_EQ(records.Fetch("DONE22"), "{\"record\":1}");
    EXPECT_EQ(link->Command({"EXISTS", keys.stream})->integer, 0);
    EXPECT_EQ(link->Command({"EXISTS", keys.lease})->integer, 0);
    for (const auto& key : {keys.record, keys.code, keys.epoch, keys.seats}) {
        SCOPED_TRACE(key);
        // The lifetime is 600 seconds; the lower limit leaves room for the time the test itself
        // takes.
        EXPECT_GT(Ttl(key), 590);
        EXPECT_LE(Ttl(key), 600);
    }
    // While the record is kept, the code stays taken.
    EXPECT_EQ(RoomCodes(*link).Take("DONE22", "node-b"), RoomCodes::Claim::InUse);
}

TEST_F(FinishedRecordsTest, ANodeThatLostTheRoomCannotCloseIt) {
    ASSERT_EQ(leases.Take("LATE22").result, LeaseTake::Result::Taken);
    std::string stale = leases.FenceOf("LATE22");
    // Deleting the lease stands in for its expiry, so that node-b can take the room while node-a
    // still holds the old fence.
    ASSERT_TRUE(link->Command({"DEL", RoomKeys("LATE22").lease}));
    RoomLeases other(*link, clock, "node-b", nullptr);
    ASSERT_EQ(other.Take("LATE22").result, LeaseTake::Result::Taken);
    EXPECT_EQ(records.Keep("LATE22", stale, "{}"), FinishedRecords::Kept::Fenced);
    EXPECT_EQ(records.Fetch("LATE22"), "");
    EXPECT_EQ(other.Owner("LATE22"), "node-b");
}

}  // namespace
}  // namespace cluster::test
