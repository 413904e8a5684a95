#include <gtest/gtest.h>

#include "ClusterFixture.hpp"
#include "cluster/RoomLeases.hpp"
#include "cluster/RoomStream.hpp"

namespace cluster::test {
namespace {

using Result = AppendResult::Result;

class RoomStreamTest : public ClusterFixture {
protected:
    std::unique_ptr<RedisConnection> link = Connect();
    RoomLeases leases{*link, clock, "node-a", nullptr};
    RoomStream stream{*link};

    std::string Held(const std::string& code) {
        EXPECT_EQ(leases.Take(code).result, LeaseTake::Result::Taken);
        return leases.FenceOf(code);
    }
    std::vector<std::string> Payloads(const std::string& code) {
        std::vector<std::string> out;
        auto entries = stream.Read(code);
        EXPECT_TRUE(entries);
        if (!entries) return out;
        for (size_t i = 0; i < entries->size(); ++i) {
            EXPECT_EQ((*entries)[i].seq, i + 1);
            out.push_back((*entries)[i].payload);
        }
        return out;
    }
};

TEST_F(RoomStreamTest, AppendsOfManyRoomsGoInOneRoundTripAndReadBackInOrder) {
    std::string r1 = Held("ROOM22"), r2 = Held("ROOM33");
    uint64_t trips = link->RoundTrips();
    auto results = stream.Append(
        {{"ROOM22", r1, 1, {"start", "roll"}}, {"ROOM33", r2, 1, {"start"}}, {"ROOM22", r1, 3, {"move 2"}}});
    EXPECT_EQ(link->RoundTrips() - trips, 1u);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].result, Result::Written);
    EXPECT_EQ(results[2].lastSeq, 3u);
    EXPECT_EQ(Payloads("ROOM22"), (std::vector<std::string>{"start", "roll", "move 2"}));
    EXPECT_EQ(Payloads("ROOM33"), (std::vector<std::string>{"start"}));
    auto tail = stream.Read("ROOM22", 2);
    ASSERT_TRUE(tail);
    EXPECT_EQ(*tail, (std::vector<StreamEntry>{{3, "move 2"}}));
}

struct ResendCase {
    const char* name;
    uint64_t firstSeq;
    std::vector<std::string> payloads;
    Result result;
    uint64_t lastSeq;
    std::vector<std::string> after;
};

// The stream holds a, b, c; then a batch is sent again or out of turn.
TEST_F(RoomStreamTest, NothingIsWrittenTwiceOrOutOfOrder) {
    const ResendCase cases[] = {
        {"the same batch again", 1, {"a", "b", "c"}, Result::Written, 3, {"a", "b", "c"}},
        {"a batch overlapping the end", 2, {"b", "c", "d"}, Result::Written, 4, {"a", "b", "c", "d"}},
        {"a batch after a gap", 5, {"e"}, Result::Gap, 3, {"a", "b", "c"}},
        {"another entry under a number in use", 3, {"x", "d"}, Result::Diverged, 3, {"a", "b", "c"}},
    };
    int room = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string code = "RSEND" + std::to_string(++room);
        std::string fence = Held(code);
        ASSERT_EQ(stream.Append({{code, fence, 1, {"a", "b", "c"}}})[0].result, Result::Written);
        auto again = stream.Append({{code, fence, c.firstSeq, c.payloads}});
        EXPECT_EQ(again[0].result, c.result);
        EXPECT_EQ(again[0].lastSeq, c.lastSeq);
        EXPECT_EQ(Payloads(code), c.after);
    }
}

TEST_F(RoomStreamTest, ARoomWithoutThisLeaseIsNotWritten) {
    auto results = stream.Append({{"NOLEAS", "node-a/1", 1, {"roll"}}});
    EXPECT_EQ(results[0].result, Result::Fenced);
    EXPECT_TRUE(Payloads("NOLEAS").empty());
}

TEST_F(RoomStreamTest, AnAcknowledgedEntrySurvivesTheStoreBeingKilled) {
    std::string fence = Held("KILL22");
    ASSERT_EQ(stream.Append({{"KILL22", fence, 1, {"start", "roll", "move 0"}}})[0].result, Result::Written);
    redis.Kill();
    ASSERT_TRUE(redis.Start());
    EXPECT_FALSE(stream.Read("KILL22"));  // how the node learns the store went away
    clock.Advance(100);
    EXPECT_EQ(Payloads("KILL22"), (std::vector<std::string>{"start", "roll", "move 0"}));
}

TEST_F(RoomStreamTest, ABatchRefusedWhileTheStoreIsAwayIsSentAgainWhenItIsBack) {
    std::string fence = Held("AWAY22");
    ASSERT_EQ(stream.Append({{"AWAY22", fence, 1, {"start"}}})[0].result, Result::Written);
    redis.Stop();
    std::vector<StreamAppend> pending{{"AWAY22", fence, 2, {"roll", "move 1"}}};
    EXPECT_EQ(stream.Append(pending)[0].result, Result::Unavailable);
    ASSERT_TRUE(redis.Start());
    EXPECT_EQ(stream.Append(pending)[0].result, Result::Unavailable);  // not yet due for a retry
    clock.Advance(100);
    EXPECT_EQ(stream.Append(pending)[0].result, Result::Written);  // the scripts are loaded again
    EXPECT_EQ(stream.Append(pending)[0].result, Result::Written);
    EXPECT_EQ(Payloads("AWAY22"), (std::vector<std::string>{"start", "roll", "move 1"}));
}

TEST_F(RoomStreamTest, ALongRecordIsReadInPages) {
    std::string fence = Held("LONG22");
    std::vector<std::string> payloads;
    for (int i = 0; i < 2500; ++i) payloads.push_back("m" + std::to_string(i));
    ASSERT_EQ(stream.Append({{"LONG22", fence, 1, payloads}})[0].result, Result::Written);
    EXPECT_EQ(Payloads("LONG22"), payloads);
}

TEST_F(RoomStreamTest, AMissingReplicaIsReportedNotTakenForDurable) {
    RoomStream replicated(*link, 1, 50);
    std::string fence = Held("REPL22");
    auto results = replicated.Append({{"REPL22", fence, 1, {"start"}}});
    EXPECT_EQ(results[0].result, Result::NotReplicated);
}

}  // namespace
}  // namespace cluster::test
