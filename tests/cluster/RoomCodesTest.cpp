#include <gtest/gtest.h>

#include "ClusterFixture.hpp"
#include "cluster/ClusterKeys.hpp"
#include "cluster/RoomCodes.hpp"

namespace cluster::test {
namespace {

class RoomCodesTest : public ClusterFixture {};

TEST_F(RoomCodesTest, ACodeIsGivenToOneNodeOnly) {
    auto linkA = Connect(), linkB = Connect();
    RoomCodes a(*linkA), b(*linkB);
    EXPECT_EQ(a.Known("K7M2Q9"), false);
    EXPECT_EQ(a.Take("K7M2Q9", "node-a"), RoomCodes::Claim::Claimed);
    EXPECT_EQ(b.Take("K7M2Q9", "node-b"), RoomCodes::Claim::InUse);
    EXPECT_EQ(a.Take("K7M2Q9", "node-a"), RoomCodes::Claim::InUse);
    EXPECT_EQ(b.Known("K7M2Q9"), true);
    EXPECT_EQ(b.Take("K7M2QA", "node-b"), RoomCodes::Claim::Claimed);
    redis.Stop();
    EXPECT_EQ(a.Take("X2X2X2", "node-a"), RoomCodes::Claim::Unavailable);
    EXPECT_EQ(a.Known("K7M2Q9"), std::nullopt);
}

TEST(ClusterKeys, OnlyPlainCodesAndIdsBecomeKeys) {
    struct Case {
        const char* text;
        bool code;
        bool node;
    };
    const Case cases[] = {
        {"K7M2Q9", true, true}, {"node-2", false, true}, {"n_1", false, true},
        {"", false, false},     {"AB}CD", false, false}, {"a{b", false, false},
        {"a b", false, false},  {"a\nb", false, false},  {"ABCDEFGHJKMNPQRST", false, true},
        {"x/1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValidRoomCode(c.text), c.code);
        EXPECT_EQ(ValidNodeId(c.text), c.node);
    }
    EXPECT_EQ(RoomKeys("K7M2Q9").stream, "ludo:{K7M2Q9}:log");
}

}  // namespace
}  // namespace cluster::test
