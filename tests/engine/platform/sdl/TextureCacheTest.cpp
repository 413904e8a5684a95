#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/TextureCache.hpp"

using engine::LruCache;
using engine::Mask;

namespace {

Mask Bytes(int n) {
    return Mask{n, 1, std::vector<uint8_t>(static_cast<size_t>(n))};
}

TEST(TextureCacheTest, EvictsTheLeastRecentlyUsedPastItsBudget) {
    LruCache<int, Mask> cache(25);
    cache.Insert(1, Bytes(10));
    cache.Insert(2, Bytes(10));
    ASSERT_TRUE(cache.Find(1));  // 1 is now the most recent
    cache.Insert(3, Bytes(10));
    EXPECT_TRUE(cache.Find(1));
    EXPECT_FALSE(cache.Find(2)) << "the least recently used goes";
    EXPECT_TRUE(cache.Find(3));
    EXPECT_EQ(cache.BytesUsed(), 20u);
}

TEST(TextureCacheTest, KeepsTheNewestEvenWhenItAlonePassesTheBudget) {
    LruCache<int, Mask> cache(25);
    cache.Insert(1, Bytes(10));
    const Mask* big = cache.Insert(2, Bytes(100));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 100);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.BytesUsed(), 100u);
}

TEST(TextureCacheTest, ReplacingAKeyCountsItsBytesOnce) {
    LruCache<int, Mask> cache(100);
    cache.Insert(1, Bytes(10));
    cache.Insert(1, Bytes(30));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.BytesUsed(), 30u);
    cache.Clear();
    EXPECT_EQ(cache.BytesUsed(), 0u);
}

// Room is made before a texture is drawn so that it and the ones it replaces are not held at once; the cache
// must end up holding what it would have held had the new one been inserted first.
TEST(TextureCacheTest, MakingRoomFirstKeepsWhatInsertingAloneKeeps) {
    struct Case {
        const char* name;
        size_t budget;
        std::vector<int> held;  // sizes, inserted as keys 1, 2, ...
        int used;               // key found again before the new one comes (0: none)
        int incoming;
        size_t heldBeforeInsert;
    };
    const std::vector<Case> cases = {
        {"fits", 100, {10, 20}, 0, 30, 30},
        {"pushes the oldest out", 50, {20, 20}, 0, 20, 20},
        {"a key used again stays", 50, {20, 20}, 1, 20, 20},
        {"larger than the budget alone", 50, {20, 20}, 0, 80, 0},
        {"into an empty cache", 50, {}, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LruCache<int, Mask> alone(c.budget), roomFirst(c.budget);
        for (size_t i = 0; i < c.held.size(); ++i) {
            alone.Insert(static_cast<int>(i) + 1, Bytes(c.held[i]));
            roomFirst.Insert(static_cast<int>(i) + 1, Bytes(c.held[i]));
        }
        if (c.used) {
            alone.Find(c.used);
            roomFirst.Find(c.used);
        }
        alone.Insert(99, Bytes(c.incoming));
        roomFirst.MakeRoom(static_cast<size_t>(c.incoming));
        EXPECT_EQ(roomFirst.BytesUsed(), c.heldBeforeInsert);
        roomFirst.Insert(99, Bytes(c.incoming));
        EXPECT_EQ(roomFirst.BytesUsed(), alone.BytesUsed());
        for (int key = 1; key <= static_cast<int>(c.held.size()); ++key)
            EXPECT_EQ(roomFirst.Find(key) != nullptr, alone.Find(key) != nullptr) << "key " << key;
        EXPECT_TRUE(roomFirst.Find(99));
    }
}

}  // namespace
