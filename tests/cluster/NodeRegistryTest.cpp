/*
 * Tests the list of live server nodes kept in a shared Redis store. A node announces its address
 * and load under its id, and it leaves the list either by an explicit Leave or by no longer
 * announcing itself. The fixture starts the store, and each test makes its own registries on one
 * connection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ClusterFixture.hpp"
#include "cluster/NodeRegistry.hpp"

namespace cluster::test {
namespace {

class NodeRegistryTest : public ClusterFixture {
protected:
    std::unique_ptr<RedisConnection> link = Connect();
};

TEST_F(NodeRegistryTest, LiveNodesAreListedWithTheirRoomsAndLeavingRemovesOne) {
    NodeRegistry registry(*link);
    ASSERT_TRUE(registry.Announce({"node-b", "ws://127.0.0.1:7702", 12, 40}));
    ASSERT_TRUE(registry.Announce({"node-a", "ws://127.0.0.1:7701", 3, 9}));
    // Announcing the same id again replaces the entry, so three calls leave two nodes and node-a
    // shows 4 rooms.
    ASSERT_TRUE(registry.Announce({"node-a", "ws://127.0.0.1:7701", 4, 11}));
    auto nodes = registry.List();
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 2u);
    // node-a comes first although node-b was announced earlier: the list is ordered by id.
    EXPECT_EQ((*nodes)[0].id, "node-a");
    EXPECT_EQ((*nodes)[0].rooms, 4);
    EXPECT_EQ((*nodes)[0].connections, 11);
    EXPECT_EQ(registry.UrlOf("node-b"), "ws://127.0.0.1:7702");
    ASSERT_TRUE(registry.Leave("node-b"));
    EXPECT_EQ(registry.List()->size(), 1u);
    EXPECT_EQ(registry.UrlOf("node-b"), std::nullopt);
}

// The entries age on the store's own clock, so this one waits for it.
TEST_F(NodeRegistryTest, ANodeThatStopsAnnouncingDropsOut) {
    NodeRegistry shortLived(*link, 40);
    // Both registries share one store, so this one also lists node-gone. That entry must still
    // vanish after its own short lifetime, whichever registry reads it.
    NodeRegistry lasting(*link);
    ASSERT_TRUE(shortLived.Announce({"node-gone", "ws://127.0.0.1:7709", 1, 1}));
    ASSERT_TRUE(lasting.Announce({"node-kept", "ws://127.0.0.1:7708", 1, 1}));
    size_t live = 2;
    // Polls for up to about two seconds and ends as soon as one node is left.
    for (int i = 0; i < 100 && live != 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        live = lasting.List()->size();
    }
    ASSERT_EQ(live, 1u);
    EXPECT_EQ(lasting.List()->front().id, "node-kept");
}

}  // namespace
}  // namespace cluster::test
